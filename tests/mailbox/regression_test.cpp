// The reader's output for the fixtures and for generated mailboxes of every generator option
// must stay what it was before the record, the order and the scan were made faster: the
// dumps in tests/data/mailbox/regression were made by that earlier reader (see its README).

#include "temp_mailbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string toolDir = std::string(WQ_BINARY_DIR) + "/tools/";
const std::string regressionDir = std::string(WQ_TEST_DATA_DIR) + "/mailbox/regression/";

struct RegressionCase {
    std::string name;
    std::vector<int> shown; // messages also dumped with -b
    std::string fixture;    // a file of tests/data/mailbox, or empty
    std::string arguments;  // make-mailbox arguments when there is no fixture
};

void PrintTo(const RegressionCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.fixture.empty() ? "make-mailbox " + c.arguments : c.fixture);
}

std::vector<RegressionCase> readCases() {
    std::vector<RegressionCase> cases;
    std::ifstream in(regressionDir + "cases");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        RegressionCase c;
        std::string indexes;
        std::string kind;
        words >> c.name >> indexes >> kind;
        std::istringstream list(indexes);
        for (std::string index; std::getline(list, index, ',');) {
            c.shown.push_back(std::stoi(index));
        }
        std::string rest;
        std::getline(words, rest);
        if (kind == "fixture") {
            c.fixture = rest.substr(rest.find_first_not_of(' '));
        } else {
            c.arguments = kind + rest;
        }
        cases.push_back(c);
    }
    return cases;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command's standard output; exitCode gets its exit status.
std::string run(const std::string& command, int& exitCode) {
    std::FILE* pipe = ::popen((command + " </dev/null").c_str(), "r");
    if (pipe == nullptr) {
        exitCode = -1;
        return {};
    }
    std::string output;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    int status = ::pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string shellWord(const std::string& path) {
    return "'" + path + "'";
}

// Names the first line that differs instead of printing two large texts.
::testing::AssertionResult sameLines(const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string x;
    std::string y;
    for (int number = 1;; ++number) {
        bool moreA = static_cast<bool>(std::getline(a, x));
        bool moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA && !moreB) {
            return ::testing::AssertionFailure() << "the texts differ only in their line ends";
        }
        if (!moreA || !moreB || x != y) {
            return ::testing::AssertionFailure() << "first difference in line " << number
                                                 << "\n  expected: " << (moreA ? x : "(end)")
                                                 << "\n  actual:   " << (moreB ? y : "(end)");
        }
    }
}

class MailboxRegressionTest : public ::testing::TestWithParam<RegressionCase> {
protected:
    void SetUp() override {
        struct stat info {};
        for (const char* tool : {"mailbox-dump", "make-mailbox"}) {
            if (::stat((toolDir + tool).c_str(), &info) != 0) {
                FAIL() << tool << " is not built";
            }
        }
    }
};

TEST_P(MailboxRegressionTest, DumpIsWhatTheEarlierReaderGave) {
    const RegressionCase& c = GetParam();
    std::string path;
    std::string generated = ::testing::TempDir() + "wq-regression-" + std::to_string(::getpid()) +
                            "-" + c.name + ".ELM";
    if (c.fixture.empty()) {
        int code = -1;
        run(shellWord(toolDir + "make-mailbox") + " " + c.arguments + " " + shellWord(generated),
            code);
        ASSERT_EQ(code, 0) << "make-mailbox " << c.arguments;
        path = generated;
    } else {
        path = fixturePath(c.fixture);
    }
    std::string dump = shellWord(toolDir + "mailbox-dump") + " -t 2010-06-15 ";
    int code = -1;
    std::string messages = run(dump + shellWord(path), code);
    EXPECT_EQ(code, 0);
    std::string expected = fileText(regressionDir + c.name + ".dump");
    ASSERT_FALSE(expected.empty()) << "no dump for " << c.name;
    EXPECT_TRUE(sameLines(expected, messages)) << "message lines";
    for (int index : c.shown) {
        SCOPED_TRACE("-b " + std::to_string(index));
        std::string withLines =
            run(dump + "-b " + std::to_string(index) + " " + shellWord(path), code);
        EXPECT_EQ(code, 0);
        ASSERT_EQ(withLines.compare(0, messages.size(), messages), 0);
        std::string lines =
            fileText(regressionDir + c.name + ".b" + std::to_string(index) + ".dump");
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(sameLines(lines, withLines.substr(messages.size())));
    }
    ::unlink(generated.c_str());
}

INSTANTIATE_TEST_SUITE_P(Mailboxes, MailboxRegressionTest, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<RegressionCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 ch = ch == '-' ? '_' : ch;
                             }
                             return name;
                         });

} // namespace
