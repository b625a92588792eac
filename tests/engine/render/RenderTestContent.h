// A throw-away content folder for render tests: files written into it, the content root pointed at
// it while the fixture lives, and everything put back afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Resources.h"

namespace rendertest {

class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ryvane-render-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            m_root = made;
        std::filesystem::create_directories(m_root + "/materials");
        m_previous = ry::Resources::ContentRoot();
        ry::Resources::SetContentRoot(m_root);
    }
    ~TempContent() {
        ry::Resources::SetContentRoot(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = std::filesystem::path(m_root) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
    std::string m_previous;
};

}  // namespace rendertest
