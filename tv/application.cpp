/*
 * Brackets another program's run with suspend() and resume(), so the terminal is taken back and
 * redrawn even when that program could not be started.
 */
#include "tv/application.h"

TApplication::TApplication(std::unique_ptr<Platform> aPlatform, TProgInit init)
    : TProgram(std::move(aPlatform), std::move(init)) {}

void TApplication::suspend() {
    platform().suspend();
}

void TApplication::resume() {
    platform().resume();
    redraw();
}

int TApplication::runProgram(const std::vector<std::string>& argv) {
    suspend();
    int status = platform().runProgram(argv);
    resume();
    return status;
}
