#pragma once

// GMime and libxml2, set up once for the whole process. The screen belongs to the interface,
// so their own warnings and errors are dropped instead of being printed on the terminal.
class MimeLibrary {
public:
    // Safe from any thread, any number of times; the first call does the work. The program
    // calls it before a mailbox is scanned, so that the scan's threads find it done.
    static void initialise();
    // libxml2 keeps its error handlers per thread: a thread that parses HTML calls this first.
    static void silenceXmlOnThisThread();
};
