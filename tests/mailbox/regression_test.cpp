// The reader's output for the fixtures and for generated mailboxes of every generator option
// must stay what it was before the record, the order and the scan were made faster: the
// dumps in tests/data/mailbox/regression were made by that earlier reader (see its README).

#include "tests/support/child_process.h"
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Both paths end in a slash because tool and dump names are appended to them directly.
const std::string toolDir = std::string(WQ_BINARY_DIR) + "/tools/";
const std::string regressionDir = std::string(WQ_TEST_DATA_DIR) + "/mailbox/regression/";

// One line of the cases file. Either fixture or arguments is filled, and the test chooses between
// them by whether fixture is empty.
struct RegressionCase {
    std::string name;
    std::vector<int> shown;             // messages also dumped with -b
    std::string fixture;                // a file of tests/data/mailbox, or empty
    std::vector<std::string> arguments; // make-mailbox arguments when there is no fixture
};

// gtest finds this by its name and argument types, and the test's own PrintToString call ends up
// here too. It shows where the mailbox comes from, so a failing case can be run by hand.
void PrintTo(const RegressionCase& c, std::ostream* os) {
    *os << c.name << ": ";
    if (!c.fixture.empty()) {
        *os << c.fixture;
        return;
    }
    *os << "make-mailbox";
    for (const std::string& argument : c.arguments) {
        *os << ' ' << argument;
    }
}

// A line holds a name, a comma-separated list of message indexes, and then either the word fixture
// with a file name or the make-mailbox arguments. "a 0,3 fixture x.ELM" gives shown {0, 3} and
// fixture "x.ELM". Empty lines and lines starting with # are skipped. A cases file that cannot be
// opened gives an empty list.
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
            // stoi throws on text that doesn't start with a number, so every case needs at least
            // one numeric index here.
            c.shown.push_back(std::stoi(index));
        }
        if (kind == "fixture") {
            words >> c.fixture;
        } else {
            // Without the word fixture, this word is already the first argument for make-mailbox
            // and must not be dropped.
            c.arguments.push_back(kind);
            for (std::string word; words >> word;) {
                c.arguments.push_back(word);
            }
        }
        cases.push_back(c);
    }
    return cases;
}

// A file that cannot be opened gives an empty string, not an error. The test therefore asserts
// that each expected dump is not empty before comparing with it.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
        // Both streams are read before either result is tested, so that they stay on the same line
        // number.
        bool moreA = static_cast<bool>(std::getline(a, x));
        bool moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA && !moreB) {
            // getline drops the line end: "a\n" and "a" both yield the single line "a", so unequal
            // texts can run out together without a differing line.
            return ::testing::AssertionFailure() << "the texts differ only in their line ends";
        }
        // A text that stops early differs too, and its side is shown as (end).
        if (!moreA || !moreB || x != y) {
            return ::testing::AssertionFailure() << "first difference in line " << number
                                                 << "\n  expected: " << (moreA ? x : "(end)")
                                                 << "\n  actual:   " << (moreB ? y : "(end)");
        }
    }
}

class MailboxRegressionTest : public ::testing::TestWithParam<RegressionCase> {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so a missing tool is reported by
    // name and not as a failed run.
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
    // The process id and the case name keep test processes that run side by side from writing the
    // same file.
    std::string generated = ::testing::TempDir() + "wq-regression-" + std::to_string(::getpid()) +
                            "-" + c.name + ".ELM";
    if (c.fixture.empty()) {
        std::vector<std::string> make = {toolDir + "make-mailbox"};
        make.insert(make.end(), c.arguments.begin(), c.arguments.end());
        make.push_back(generated);
        ASSERT_EQ(runProgram(make, "").exitCode, 0) << ::testing::PrintToString(c);
        path = generated;
    } else {
        path = fixturePath(c.fixture);
    }
    // The plain run and the -b runs both start from these arguments, so their message lines can be
    // compared byte for byte.
    const std::vector<std::string> dump = {toolDir + "mailbox-dump", "-t", "2010-06-15"};
    std::vector<std::string> plain = dump;
    plain.push_back(path);
    ProgramResult messages = runProgram(plain, "");
    EXPECT_EQ(messages.exitCode, 0);
    std::string expected = fileText(regressionDir + c.name + ".dump");
    ASSERT_FALSE(expected.empty()) << "no dump for " << c.name;
    EXPECT_TRUE(sameLines(expected, messages.out)) << "message lines";
    for (int index : c.shown) {
        SCOPED_TRACE("-b " + std::to_string(index));
        std::vector<std::string> withBody = dump;
        withBody.insert(withBody.end(), {"-b", std::to_string(index), path});
        ProgramResult withLines = runProgram(withBody, "");
        EXPECT_EQ(withLines.exitCode, 0);
        // The -b output must begin with the whole plain output. This has to stop the test on a
        // mismatch: with a shorter output, the substr below would throw.
        ASSERT_EQ(withLines.out.compare(0, messages.out.size(), messages.out), 0);
        std::string lines =
            fileText(regressionDir + c.name + ".b" + std::to_string(index) + ".dump");
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(sameLines(lines, withLines.out.substr(messages.out.size())));
    }
    ::unlink(generated.c_str());
}

INSTANTIATE_TEST_SUITE_P(Mailboxes, MailboxRegressionTest, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<RegressionCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "a-b" becomes "a_b". Two cases must not differ only in - against
                             // _, as test names have to be unique.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 ch = ch == '-' ? '_' : ch;
                             }
                             return name;
                         });

} // namespace
