/*
 * Reads and writes one key of the defaults, setting aside a value its owner marked unreadable
 * before the next write replaces it.
 */
#include "Services/StoredValueSlot.h"

#include "Platform/Defaults.h"
#include "Platform/LogCategories.h"

StoredValueSlot::StoredValueSlot(Defaults& defaults, QString key) : defaults_(defaults), key_(std::move(key)) {}

QVariant StoredValueSlot::read() const
{
    return defaults_.value(key_);
}

void StoredValueSlot::write(const QVariant& value)
{
    // Clears the mark as it tests it, so later writes do not overwrite the kept copy with good
    // data.
    if (std::exchange(unreadable_, false)) {
        const QVariant old = defaults_.value(key_);
        if (old.isValid()) {
            defaults_.setValue(unreadableKey(key_), old);
            qCWarning(lcSettings, "The stored value of %s was unreadable: kept as %s.", qUtf8Printable(key_),
                      qUtf8Printable(unreadableKey(key_)));
        }
    }
    if (value.isValid())
        defaults_.setValue(key_, value);
    else
        defaults_.remove(key_);
}
