#include "Services/ListFile.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLists, "quillbay.lists")

namespace ListFile {

std::shared_ptr<FileSaver> saver(const QString& path, const QString& what)
{
    return std::make_shared<FileSaver>(path, what, lcLists());
}

} // namespace ListFile
