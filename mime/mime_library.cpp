#include "mime/mime_library.h"

#include <gmime/gmime.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace {

GLogWriterOutput dropLogRecord(GLogLevelFlags, const GLogField*, gsize, gpointer) {
    return G_LOG_WRITER_HANDLED;
}

void dropLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void dropPrinted(const gchar*) {}

void dropXmlMessage(void*, const char*, ...) {}

void dropXmlError(void*, xmlErrorPtr) {}

void setUp() {
    // Structured and old-style logging, and g_print, all end here; none of it is fatal.
    g_log_set_writer_func(dropLogRecord, nullptr, nullptr);
    g_log_set_default_handler(dropLogMessage, nullptr);
    g_set_print_handler(dropPrinted);
    g_set_printerr_handler(dropPrinted);
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK));
    g_mime_init();
    xmlInitParser();
    // The defaults for threads to come, then this thread's own.
    xmlThrDefSetGenericErrorFunc(nullptr, dropXmlMessage);
    xmlThrDefSetStructuredErrorFunc(nullptr, dropXmlError);
    MimeLibrary::silenceXmlOnThisThread();
}

} // namespace

void MimeLibrary::initialise() {
    static std::once_flag once;
    std::call_once(once, setUp);
}

void MimeLibrary::silenceXmlOnThisThread() {
    xmlSetGenericErrorFunc(nullptr, dropXmlMessage);
    xmlSetStructuredErrorFunc(nullptr, dropXmlError);
}
