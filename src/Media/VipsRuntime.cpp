#include "Media/VipsRuntime.h"

#include "Platform/LogCategories.h"

#include <mutex>

#include <vips/vips.h>

namespace {

// libvips' own warnings (a damaged tile, a truncated file) go to our log instead of stderr, as debug
// lines: the caller already answers a failed read. Its progress messages are dropped.
void forwardLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL))
        qCWarning(lcVips, "%s: %s", domain ? domain : "vips", message);
    else
        qCDebug(lcVips, "%s: %s", domain ? domain : "vips", message);
}

void dropLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool start()
{
    if (VIPS_INIT("quillbay") != 0) {
        qCWarning(lcVips, "Image library failed to start: %s", vips_error_buffer());
        vips_error_clear();
        return false;
    }
    g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING
                                             | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                      forwardLog, nullptr);
    g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG), dropLog,
                      nullptr);
    vips_block_untrusted_set(TRUE);
    for (const QString& name : VipsRuntime::unblockedLoaders())
        vips_operation_block_set(name.toLatin1().constData(), FALSE);
    // Reads a text file of numbers as an image.
    vips_operation_block_set("VipsForeignLoadMatrix", TRUE);
    // Results are never asked for twice, and a cached one would outlive a change to the file.
    vips_cache_set_max(0);
    return true;
}

} // namespace

namespace VipsRuntime {

bool ensure()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = start(); });
    return started;
}

const QStringList& unblockedLoaders()
{
    static const QStringList names{QStringLiteral("VipsForeignLoadJxl"), QStringLiteral("VipsForeignLoadJp2k")};
    return names;
}

} // namespace VipsRuntime
