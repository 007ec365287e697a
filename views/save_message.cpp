#include "views/save_message.h"

#include "compose/message_writer.h"
#include "compose/text_file.h"
#include "tv/commands.h"
#include "tv/desktop.h"
#include "tv/file_dialog.h"
#include "tv/message_box.h"
#include "tv/program.h"

#include <memory>
#include <string>

namespace {

enum class SaveForm { plain, quoted };

// The two save dialogs share this history list; the Open-mailbox dialog has its own.
constexpr std::uint8_t saveHistory = 2;

// Whether the dialog ended with a file chosen: its Open button or Enter give cmFileOpen, a
// double click in the list gives cmOK.
bool fileChosen(std::uint16_t result) {
    return result == cmFileOpen || result == cmOK;
}

void appendTo(const std::string& path, TMessagesCollection& collection, std::int32_t index,
              SaveForm form, const std::vector<BodyLine>* body) {
    std::unique_ptr<TextFile> file = TextFile::openForAppend(path);
    if (!file) {
        messageBox("Write failed", mfError | mfOKButton);
        return;
    }
    if (form == SaveForm::plain)
        writeMessagePlain(collection, index, file->stream(), body);
    else
        writeMessageQuoted(collection, index, file->stream(), body);
    // A full disk would otherwise leave half a message behind without a word.
    if (!file->close())
        messageBox("Write failed", mfError | mfOKButton);
}

// Both commands run the same steps; only the dialog's title and the writer differ.
void save(TMessagesCollection& collection, std::int32_t index, SaveForm form,
          const std::vector<BodyLine>* body) {
    if (TProgram::deskTop == nullptr)
        return;
    const char* title = form == SaveForm::plain ? "Save message" : "Save quoted";
    auto dialog = std::make_unique<TFileDialog>("*.TXT", title, "Select a text file", fdOKButton,
                                                saveHistory);
    const std::uint16_t result = TProgram::deskTop->execView(dialog.get());
    if (!fileChosen(result))
        return;
    const std::string name = dialog->getFileName();
    if (name.empty()) {
        messageBox("Invalid mailbox name", mfError | mfOKButton);
        return;
    }
    appendTo(name, collection, index, form, body);
}

} // namespace

void saveMessage(TMessagesCollection& mailbox, std::int32_t index,
                 const std::vector<BodyLine>* body) {
    save(mailbox, index, SaveForm::plain, body);
}

void saveMessageQuoted(TMessagesCollection& mailbox, std::int32_t index,
                       const std::vector<BodyLine>* body) {
    save(mailbox, index, SaveForm::quoted, body);
}
