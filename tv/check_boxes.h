#pragma once

#include "tv/cluster.h"

// Check boxes " [X] text": each item is one bit of the value, which pressing toggles.
class TCheckBoxes : public TCluster {
public:
    TCheckBoxes(const TRect& bounds, std::vector<std::string> aStrings);

    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
};
