/*
 * Makes the shared saver of a list file, logging under the lists category.
 */
#include "Services/ListFile.h"

#include "Platform/LogCategories.h"

namespace ListFile {

std::shared_ptr<FileSaver> saver(const QString& path, const QString& what)
{
    return std::make_shared<FileSaver>(path, what, lcLists());
}

} // namespace ListFile
