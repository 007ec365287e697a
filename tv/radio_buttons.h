#pragma once

#include "tv/cluster.h"

// Radio buttons " (•) text": the value is the index of the one item chosen; moving the
// selection with the arrows chooses too.
class TRadioButtons : public TCluster {
public:
    TRadioButtons(const TRect& bounds, std::vector<std::string> aStrings);

    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
    void movedTo(int item) override;
    // The chosen item becomes the selected one.
    void setData(void* record) override;
};
