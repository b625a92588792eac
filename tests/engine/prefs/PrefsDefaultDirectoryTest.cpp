// Where the store lives when no profile is given: the XDG data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/prefs/Prefs.h"

namespace {

// Sets (or unsets) an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The name is kept as a pointer and used again in the destructor, so it must outlive this
    // object; the string literals passed in this test do.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied into a string before the environment changes, because the
        // pointer getenv returned may not stay valid after setenv or unsetenv.
        if (const char* old = getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, which differs from existing
        // with an empty value, so it is removed again instead of being set to "".
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the same variable a second time, possibly after a later change, so
    // copying is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

struct DirectoryCase {
    const char* name;
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* expected;
};

void PrintTo(const DirectoryCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsDefaultDirectory : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(PrefsDefaultDirectory, FollowsTheXdgDataHome) {
    const DirectoryCase& c = GetParam();
    // Both variables are fixed before the call, so the result cannot depend on the machine running
    // the test.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(c.expected, ry::Prefs::DefaultDirectory());
}

const DirectoryCase kDirectoryCases[] = {
    {"XdgSet", "/data/xdg", "/home/hero", "/data/xdg/ryvane/"},
    {"XdgWithTrailingSlash", "/data/xdg/", "/home/hero", "/data/xdg/ryvane/"},
    {"XdgUnset", nullptr, "/home/hero", "/home/hero/.local/share/ryvane/"},
    {"XdgEmpty", "", "/home/hero", "/home/hero/.local/share/ryvane/"},
    {"XdgRelativeIsIgnored", "data", "/home/hero", "/home/hero/.local/share/ryvane/"},
    {"HomeWithTrailingSlash", nullptr, "/home/hero/", "/home/hero/.local/share/ryvane/"},
};

// The case name becomes part of the test name, so each must be unique and made of letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDefaultDirectory, ::testing::ValuesIn(kDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
