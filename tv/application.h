#pragma once

#include "tv/program.h"

#include <string>
#include <vector>

// The program object applications derive from. It adds handing the terminal to another
// program and taking it back.
class TApplication : public TProgram {
public:
    explicit TApplication(std::unique_ptr<Platform> aPlatform, TProgInit init = {});

    // Gives the terminal back to the console (e.g. before an editor runs).
    virtual void suspend();
    // Takes the terminal again and repaints everything.
    virtual void resume();
    // Runs a program with the terminal handed over; its exit status, or -1 when it could not
    // be started.
    int runProgram(const std::vector<std::string>& argv);
};
