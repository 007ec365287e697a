// Two copies of the program composing into one send directory at the same moment.
#include "compose/edit_and_distribute.h"
#include "compose/outgoing_file.h"
#include "compose_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int compositions = 200;
// Far more answers than retries can happen; a copy that ran out would fail.
constexpr int yesAnswers = 20000;

class ConcurrencyTest : public ComposeTest {
protected:
    // One copy: waits until both are ready, then composes its messages, answering every
    // retry question with Yes, and notes the names it got, one a line.
    [[noreturn]] void runCopy(int copy, int startFd) {
        for (int i = 0; i < yesAnswers; ++i)
            app->screen.pushKey('y');
        char go = 0;
        if (::read(startFd, &go, 1) < 0)
            ::_exit(3);
        std::ofstream names(dir.file("log/names" + std::to_string(copy)));
        for (int i = 0; i < compositions; ++i) {
            std::string name;
            auto file = openOutgoingFile(name);
            if (!file)
                ::_exit(4);
            file->stream() << "Subject: copy " << copy << " number " << i << "\n\n";
            file->close();
            editAndDistribute("p" + std::to_string(copy) + "-" + std::to_string(i) + "@example.org",
                              name);
            names << name << "\n";
        }
        names.close();
        // The retries that were needed, for the log.
        std::ofstream(dir.file("log/retries" + std::to_string(copy)))
            << yesAnswers - app->screen.pendingEvents();
        ::_exit(0);
    }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ConcurrencyTest, TwoCopiesNeverShareANameAndLoseNoScriptLine) {
    useEditor("printf 'Body.\\r\\n' >> \"$1\"");
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = ::fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            ::close(start[1]);
            runCopy(copy, start[0]);
        }
    }
    ::close(start[0]);
    ::close(start[1]); // both copies start now
    for (pid_t child : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::cout << "retries answered: " << dir.read("log/retries0") << " and "
              << dir.read("log/retries1") << "\n";

    // Every name was taken by exactly one copy.
    std::map<std::string, int> owner;
    for (int copy = 0; copy < 2; ++copy) {
        const std::vector<std::string> names =
            linesOf(dir.read("log/names" + std::to_string(copy)));
        EXPECT_EQ(names.size(), static_cast<std::size_t>(compositions));
        for (const std::string& name : names)
            EXPECT_TRUE(owner.emplace(name, copy).second) << name << " taken twice";
    }
    EXPECT_EQ(owner.size(), 2u * compositions);

    // Every line of the script is whole, names a file of its copy, and each copy's lines
    // stand in the order of its compositions.
    const std::string script = sent("distrib.x");
    const std::regex whole(R"(mail p([01])-(\d+)@example\.org <(ANN\.\d{3})\r)");
    std::set<std::string> named;
    int next[2] = {0, 0};
    const std::vector<std::string> lines = linesOf(script);
    EXPECT_EQ(lines.size(), 2u * compositions);
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, whole)) << "broken line: " << line;
        const int copy = std::stoi(m[1]);
        EXPECT_EQ(std::stoi(m[2]), next[copy]++);
        EXPECT_EQ(owner[m[3]], copy) << line;
        EXPECT_TRUE(named.insert(m[3]).second) << line;
        const std::string file = sent(m[3]);
        EXPECT_EQ(file, "Subject: copy " + std::string(m[1]) + " number " + std::string(m[2]) +
                            "\r\n\r\nBody.\r\n" + plainTrailer());
    }
    EXPECT_EQ(script.size() > 0 && script.back() == '\n', true);
}

} // namespace
