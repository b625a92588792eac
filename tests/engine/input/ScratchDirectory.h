// A fresh directory under /tmp for one test, removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace inputtest {

class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/ryvane-io-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace inputtest
