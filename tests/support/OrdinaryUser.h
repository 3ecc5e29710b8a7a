#pragma once

// Permissions as an ordinary user meets them, also in a test run as root, who may read any
// file: while the scope lives the process acts as the user "nobody" (its effective user only,
// so that it can come back), and the test's folder is opened to it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class ScopedOrdinaryUser
{
public:
    explicit ScopedOrdinaryUser(const std::string& folder) : root_(geteuid() == 0)
    {
        if (root_)
        {
            EXPECT_EQ(chmod(folder.c_str(), 0755), 0);
            EXPECT_EQ(seteuid(kNobody), 0);
        }
    }
    ~ScopedOrdinaryUser()
    {
        if (root_)
        {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    ScopedOrdinaryUser(const ScopedOrdinaryUser&) = delete;
    ScopedOrdinaryUser& operator=(const ScopedOrdinaryUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
};
