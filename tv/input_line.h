#pragma once

#include "tv/view.h"

#include <string>
#include <string_view>

// A one-line text field. maxLen is the size of the field's buffer, as in the record that
// getData and setData exchange: it holds at most maxLen - 1 bytes, and keys beyond that are
// dropped. Typed characters past ASCII are kept in UTF-8; one that does not fit whole is not
// taken. The cursor, deletion and selection move over whole characters as shown
// (tv/cell_text.h); the positions are byte offsets. Entering the field selects all of it, so
// typing replaces it; ◄ and ► show text hidden on either side. Ins switches to overwriting (a
// block cursor), Ctrl-Y clears it, and the WordStar keys Ctrl-S/D/A/F/G/V/H work as
// Left/Right/Home/End/Del/Ins/Backspace.
class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int aMaxLen);

    std::size_t dataSize() override;
    void getData(void* record) override;
    void setData(void* record) override;
    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void selectAll(bool enable);
    void setState(std::uint16_t aState, bool enable) override;

    // The text, and a way to set it that keeps the capacity.
    const std::string& text() const { return data; }
    void setText(std::string_view value);
    int capacity() const { return maxLen - 1; }
    // Limits the field to `characters` characters as shown, whatever their bytes (the buffer
    // grows to hold that many of up to four bytes each); 0, the default, limits bytes only.
    void setCharacterLimit(int characters);
    int characterLimit() const { return characterLimit_; }

    std::string data;
    int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;

private:
    bool canScroll(int delta) const;
    int mousePos(const TEvent& event) const;
    int length() const { return static_cast<int>(data.size()); }
    // The byte offsets of the characters after and before the one at pos.
    int nextPos(int pos) const;
    int prevPos(int pos) const;
    // The cells that bytes [from, to) take on screen.
    int cellsBetween(int from, int to) const;
    // The offset of the character under cell `cells` counted from offset `from`.
    int posAtCell(int from, int cells) const;
    void adjustFirst();
    void deleteSelect();
    void insertText(std::string_view text);
    bool editKey(std::uint16_t key, const TEvent& event);
    bool moveKey(std::uint16_t key, bool extend);
    void trackMouse(TEvent& event);

    // Whether text of `bytes` and `characters` fits the field.
    bool fits(std::size_t bytes, int characters) const;
    int charactersIn(std::string_view text) const;

    int anchor_ = 0;
    int characterLimit_ = 0;
};
