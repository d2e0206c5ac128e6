#pragma once

#include <QString>

// The program's own login item.
class LoginItem {
public:
    enum class Status { Enabled, RequiresApproval, NotRegistered, NotFound };

    virtual ~LoginItem() = default;

    virtual Status status() const = 0;
    // Each returns false with a description in `error` when the change failed.
    virtual bool registerItem(QString* error) = 0;
    virtual bool unregisterItem(QString* error) = 0;

    static LoginItem& shared();
};
