// libFuzzer target: where the configuration lies, with the environment's values and the state
// of the program's directory taken from the input, and the splitting of the editor's argument
// settings into words. The location must follow the rules (beside the program when a file of
// that name is there or the directory can be written, else the user's configuration directory
// from XDG_CONFIG_HOME or HOME when absolute); a user directory inside the scratch directory
// is made and must then exist. The words must be what a command line gives.

#include "base/configuration_location.h"
#include "base/settings.h"
#include "compose/editor_command.h"
#include "fuzz_check.h"
#include "tests/support/temp_dir.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t nobody = 65534;

const TempDir& scratch() {
    static const TempDir directory;
    return directory;
}

// Taken once: while find() runs as nobody the process is no longer root.
bool runningAsRoot() {
    static const bool root = ::geteuid() == 0;
    return root;
}

// A name of the bytes a program file may have, at most 13 of them, never only dots.
std::string nameFrom(FuzzedDataProvider& input) {
    constexpr std::string_view bytes = "abcXYZ019._-";
    std::string name;
    const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 12);
    for (std::size_t i = 0; i < length; ++i)
        name += bytes[input.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1)];
    // "." and ".." would lead out of the scratch directory.
    if (name.find_first_not_of('.') == std::string::npos)
        name += 'a';
    return name;
}

// An environment value: unset, empty, relative, anywhere, or inside the scratch directory
// (made there when it is chosen).
std::optional<std::string> valueFrom(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return std::nullopt;
    case 1:
        return std::string();
    // An environment value ends at its first NUL.
    case 2:
        return std::string(input.ConsumeRandomLengthString(40).c_str());
    case 3:
        return "/" + std::string(input.ConsumeRandomLengthString(40).c_str());
    default: {
        std::string value = scratch().path() + "/env";
        for (int levels = input.ConsumeIntegralInRange(0, 3); levels > 0; --levels)
            value += "/" + nameFrom(input);
        return value + std::string(input.ConsumeIntegralInRange(0, 2), '/');
    }
    }
}

bool absolute(const std::optional<std::string>& value) {
    return value && !value->empty() && (*value)[0] == '/';
}

std::string withoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

// A file, a directory or a link that points nowhere, by the name of the configuration.
void placeBeside(const std::string& file, int what) {
    if (what == 1)
        require(::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0644)) == 0, "a file made");
    else if (what == 2)
        require(::mkdir(file.c_str(), 0755) == 0, "a directory made");
    else if (what == 3)
        require(::symlink("nowhere", file.c_str()) == 0, "a link made");
}

// find() as a user who may or may not write the program's directory. As root, whom every
// directory lets write, it runs as nobody with the directory's mode deciding.
ConfigurationLocation findAs(const ProgramPath& program, const std::string& directory,
                             bool writable, const std::optional<std::string>& configHome,
                             const std::optional<std::string>& home) {
    const mode_t writableMode = runningAsRoot() ? 0777 : 0755;
    const mode_t readOnlyMode = runningAsRoot() ? 0755 : 0555;
    require(::chmod(directory.c_str(), writable ? writableMode : readOnlyMode) == 0,
            "the program's directory takes its mode");
    if (runningAsRoot())
        require(::setresuid(nobody, nobody, 0) == 0, "dropped to nobody");
    ConfigurationLocation found = ConfigurationLocation::find(
        program, configHome ? configHome->c_str() : nullptr, home ? home->c_str() : nullptr);
    if (runningAsRoot())
        require(::setresuid(0, 0, 0) == 0, "root again");
    ::chmod(directory.c_str(), 0755);
    return found;
}

void checkLocation(FuzzedDataProvider& input) {
    const std::string directory = scratch().path() + "/program";
    std::filesystem::remove_all(directory);
    std::filesystem::remove_all(scratch().path() + "/env");
    require(::mkdir(directory.c_str(), 0755) == 0, "the program's directory made");
    const ProgramPath program = ProgramPath::split(directory + "/" + nameFrom(input));
    const std::string besideFile = program.configurationFile();
    require(besideFile == directory + "/" + program.baseName + ".CFG", "the file beside it");
    const int beside = input.ConsumeIntegralInRange(0, 3);
    placeBeside(besideFile, beside);
    const bool writable = input.ConsumeBool();
    const std::optional<std::string> configHome = valueFrom(input);
    const std::optional<std::string> home = valueFrom(input);

    const ConfigurationLocation found = findAs(program, directory, writable, configHome, home);
    std::optional<std::string> userBase;
    if (beside == 0 && !writable) {
        if (absolute(configHome))
            userBase = withoutTrailingSlashes(*configHome);
        else if (absolute(home))
            userBase = withoutTrailingSlashes(*home) + "/.config";
    }
    if (!userBase) {
        require(!found.inUserDirectory, "beside the program");
        require(found.file == besideFile, "the file beside the program");
        require(found.directory == directory + "/", "the program's directory");
        return;
    }
    require(found.inUserDirectory, "in the user's directory");
    const std::string expected = *userBase + "/" + program.baseName + "/";
    require(found.directory == expected, "the user's directory of the program");
    require(found.file == expected + program.baseName + ".CFG", "the file in it");
    if (found.directory.rfind(scratch().path() + "/env/", 0) == 0) {
        struct stat status {};
        require(found.makeDirectory(), "the user's directory is made");
        require(::stat(found.directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode),
                "the user's directory exists");
    }
}

// What a setting's words must give: the runs of bytes between the blanks and tabs outside
// quotes (a quote belongs to its run, so "" is a run of its own), and all of their bytes but
// the quotes in one text.
struct Runs {
    std::size_t count = 0;
    std::string kept;
};

Runs runsOf(const std::string& setting) {
    Runs runs;
    bool quoted = false;
    bool inRun = false;
    for (char c : setting) {
        const bool separator = !quoted && (c == ' ' || c == '\t');
        if (!separator && !inRun)
            ++runs.count;
        inRun = !separator;
        if (c == '"')
            quoted = !quoted;
        else if (!separator)
            runs.kept += c;
    }
    return runs;
}

std::vector<std::string> splitAtBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(" \t", pos)) != std::string::npos) {
        const std::size_t end = text.find_first_of(" \t", pos);
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// A setting is a zero-terminated text: what follows a NUL is not part of it.
void checkWords(const std::string& bytes) {
    const std::string setting(bytes.c_str());
    const std::vector<std::string> words = settingWords(setting.c_str());
    std::string joined;
    std::string quotedAgain;
    for (const std::string& word : words) {
        require(word.find('"') == std::string::npos, "no quote is left in a word");
        joined += word;
        quotedAgain += (quotedAgain.empty() ? "\"" : " \"") + word + "\"";
    }
    const Runs runs = runsOf(setting);
    require(words.size() == runs.count, "one word for each run between blanks");
    require(joined == runs.kept, "the words keep every other byte");
    require(settingWords(quotedAgain.c_str()) == words, "quoted words give the same words");
    if (setting.find('"') == std::string::npos)
        require(words == splitAtBlanks(setting), "without quotes, words between blanks");
}

template <std::size_t N>
void setField(char (&field)[N], const std::string& value) {
    const std::size_t n = value.size() < N - 1 ? value.size() : N - 1;
    value.copy(field, n);
    field[n] = '\0';
}

void checkEditorCommand(FuzzedDataProvider& input) {
    const std::string pre = input.ConsumeRandomLengthString(Settings::argumentsCapacity);
    const std::string post = input.ConsumeRandomLengthString(Settings::argumentsCapacity);
    checkWords(pre);
    checkWords(post);
    const Settings saved = settings;
    setField(settings.EDITOR, "/usr/bin/editor");
    setField(settings.EDITORPRE, pre);
    setField(settings.EDITORPOST, post);
    std::vector<std::string> expected{"/usr/bin/editor"};
    for (const std::string& word : settingWords(settings.EDITORPRE))
        expected.push_back(word);
    expected.push_back("/send dir/ANN.001");
    for (const std::string& word : settingWords(settings.EDITORPOST))
        expected.push_back(word);
    require(editorCommand("/send dir/ANN.001") == expected,
            "the editor, its first words, the file as one argument, its last words");
    settings = saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    checkLocation(input);
    checkEditorCommand(input);
    return 0;
}
