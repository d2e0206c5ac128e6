/*
 * Reads another program's clipboard on a worker over a separate xcb connection, and leaves the
 * application's own contents to Qt. X11Pasteboard::read() chooses between the two. On the worker,
 * a Session keeps the connection and atom caches from one read to the next and admits one read at
 * a time under its mutex. Each read gets a fresh SelectionReader, whose begin(), the caller's work
 * and end() run in that order. Its accessors fetch through transfer(), and the first failure
 * sticks, so later requests return at once instead of waiting again. Finally done() is queued to
 * the application's thread.
 */
#include "Platform/X11/X11Pasteboard.h"

#include "Platform/Background.h"
#include "Platform/LogCategories.h"
#include "Platform/X11/XcbOwned.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The X names of plain text, best first, and how their bytes are encoded.
struct TextTarget {
    const char* name;
    bool utf8;
};
// string() tries these from the top. STRING is Latin-1, which cannot carry all text, so it comes
// last.
constexpr TextTarget kTextTargets[] = {
    {"UTF8_STRING", true},
    {"text/plain;charset=utf-8", true},
    {"text/plain", true},
    {"STRING", false},
};

// Type names as the Qt reader reports them: X's own text names read as "text/plain".
QString typeName(const QString& atomName)
{
    // Several atoms fall together here: an owner offering both UTF8_STRING and STRING gives
    // "text/plain" twice, and types() drops the repeat.
    if (atomName == QLatin1String("UTF8_STRING") || atomName == QLatin1String("STRING")
        || atomName == QLatin1String("TEXT") || atomName == QLatin1String("COMPOUND_TEXT")
        || atomName.startsWith(QLatin1String("text/plain;")))
        return QStringLiteral("text/plain");
    return atomName;
}

// A reader whose read could not even start (no X server): it has nothing and says so.
class UnavailableReader final : public PasteboardReader {
public:
    QStringList types() override { return {}; }
    QList<QUrl> fileURLs() override { return {}; }
    std::optional<QByteArray> data(const QString&, qsizetype) override { return std::nullopt; }
    std::optional<QString> string() override { return std::nullopt; }
    // Lets the caller tell a clipboard that could not be read from one that holds nothing of use.
    bool failed() const override { return true; }
};

} // namespace

// The worker's side: one connection, used by one read at a time.
class X11Pasteboard::Session {
public:
    explicit Session(int budgetMs) : budget_(budgetMs) {}
    ~Session()
    {
        if (c_)
            xcb_disconnect(c_);
    }

    void read(const ReadWork& work);

    xcb_connection_t* connection() const { return c_; }
    uint8_t xfixesEvent() const { return xfixesEvent_; }
    std::chrono::milliseconds budget() const { return budget_; }
    xcb_atom_t atom(const char* name);
    QString atomName(xcb_atom_t atom);
    // Names of many atoms in one round of requests.
    void learnNames(const std::vector<xcb_atom_t>& atoms);

private:
    bool connect();

    // Held for a whole read, so the connection and the caches below need no locking of their own.
    QMutex mutex_;
    const std::chrono::milliseconds budget_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    // Zero means XFixes is absent: extension events are numbered from 64, so it can't be a real
    // code.
    uint8_t xfixesEvent_ = 0;
    bool warnedUnavailable_ = false;
    // The two maps mirror each other, name to atom and atom to name. Atoms hold only for one run
    // of the server, so connect() empties both when it replaces a broken connection.
    QHash<QByteArray, xcb_atom_t> atoms_;
    QHash<xcb_atom_t, QString> names_;
};

namespace {

// One read of the CLIPBOARD selection from a window of our own, following the ICCCM requestor's side:
// ConvertSelection, wait for the owner's SelectionNotify, read the property, and for an INCR answer
// take the chunks as the owner writes them. Every wait spends from one deadline.
class SelectionReader final : public PasteboardReader {
public:
    SelectionReader(X11Pasteboard::Session& session, SteadyClock::time_point deadline)
        : s_(session), c_(session.connection()), deadline_(deadline)
    {
        clipboard_ = s_.atom("CLIPBOARD");
        property_ = s_.atom("_QUILLBAY_CLIPBOARD");
        incr_ = s_.atom("INCR");
    }

    // Makes the requestor window, learns the server's time and the owner. False: nothing to read.
    bool begin(xcb_window_t root)
    {
        window_ = xcb_generate_id(c_);
        // Without property events neither the time marker below nor the chunks of an INCR answer
        // would be noticed.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        // Any change of the selection from here on means the owner went away or copied anew.
        if (s_.xfixesEvent())
            xcb_xfixes_select_selection_input(c_, window_, clipboard_,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // The request's time must be no earlier than the owner's: owners refuse older requests. A
        // property change of our own tells the server's time now.
        const xcb_atom_t marker = s_.atom("_QUILLBAY_TIME");
        // Appending zero bytes leaves the property empty but still raises a PropertyNotify, which
        // carries the server's timestamp.
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, marker, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c_);
        XcbOwned<xcb_generic_event_t> e = waitFor([&](const xcb_generic_event_t* ev) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
            return (ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == window_ && p->atom == marker;
        }, "the server's time");
        if (!e)
            return false;
        time_ = reinterpret_cast<const xcb_property_notify_event_t*>(e.get())->time;
        // Asked after the subscription above, so an owner that changes from here on is noticed by
        // waitFor().
        XcbOwned<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
        if (!owner)
            return fail(Failure::connection, "the owner");
        return owner->owner != XCB_WINDOW_NONE;
    }

    // Must run after begin() whatever it returned: it removes the window, and with it the property
    // and the subscription. It also reports a failure once per read, however many requests ran
    // into it.
    void end()
    {
        if (window_ != XCB_WINDOW_NONE)
            xcb_destroy_window(c_, window_);
        xcb_flush(c_);
        switch (failure_) {
        case Failure::none:
            break;
        case Failure::timeout:
            qCWarning(lcClipboard, "The clipboard's owner did not answer within %lld ms (reading %s): "
                                   "that copy is not captured.",
                      static_cast<long long>(s_.budget().count()), qPrintable(failedStep_));
            break;
        case Failure::changed:
            qCInfo(lcClipboard, "The clipboard changed hands while %s was read: that copy is not captured.",
                   qPrintable(failedStep_));
            break;
        case Failure::connection:
            qCWarning(lcClipboard, "The connection to the X server broke while reading %s from the clipboard.",
                      qPrintable(failedStep_));
            break;
        }
    }

    QStringList types() override
    {
        QStringList out;
        for (xcb_atom_t a : targets()) {
            // An atom whose name could not be learned gives an empty string and is left out.
            const QString name = typeName(s_.atomName(a));
            if (!name.isEmpty() && !QtPasteboard::isPseudoType(name) && !out.contains(name))
                out.append(name);
        }
        return out;
    }

    QList<QUrl> fileURLs() override
    {
        // The second format gets its turn when the first is not offered, is refused, is too large
        // or holds no local file. After a failure its read returns at once.
        for (const char* name : {"text/uri-list", "x-special/gnome-copied-files"}) {
            if (auto body = read(name, X11Pasteboard::kListLimit)) {
                const QList<QUrl> urls = QtPasteboard::localFileURLs(*body);
                if (!urls.isEmpty())
                    return urls;
            }
        }
        return {};
    }

    std::optional<QByteArray> data(const QString& type, qsizetype maxBytes) override
    {
        // The temporary byte array lives until the full expression ends, so the pointer stays
        // valid throughout read().
        return read(QtPasteboard::mimeType(type).toUtf8().constData(), maxBytes);
    }

    std::optional<QString> string() override
    {
        for (const TextTarget& t : kTextTargets) {
            if (!offers(s_.atom(t.name)))
                continue;
            auto bytes = read(t.name, X11Pasteboard::kTextLimit);
            if (bytes)
                return t.utf8 ? QString::fromUtf8(*bytes) : QString::fromLatin1(*bytes);
            // A refused or oversized format lets the next name have a try, but a failure ends the
            // search, as no later request could succeed.
            if (failed())
                break;
        }
        return std::nullopt;
    }

    bool failed() const override { return failure_ != Failure::none; }

private:
    // A Failure ends the whole read, while an Outcome describes one transfer: after `refused` or
    // `tooLarge` the reader can still ask for another target.
    enum class Failure { none, timeout, changed, connection };
    enum class Outcome { ok, refused, tooLarge, failed };
    struct Transfer {
        Outcome outcome;
        QByteArray bytes;
    };

    // Keeps the first failure and its step, since later ones only follow from it. The result is
    // false so that begin() can return it directly.
    bool fail(Failure f, const char* step)
    {
        if (failure_ == Failure::none) {
            failure_ = f;
            failedStep_ = QString::fromUtf8(step);
        }
        return false;
    }

    bool offers(xcb_atom_t target)
    {
        const std::vector<xcb_atom_t>& t = targets();
        return target != XCB_ATOM_NONE && std::find(t.begin(), t.end(), target) != t.end();
    }

    const std::vector<xcb_atom_t>& targets()
    {
        if (!targetsRead_) {
            // Set before the transfer, so a refusal or failure is not asked for again: the list
            // then stays empty and offers() rejects every target.
            targetsRead_ = true;
            const Transfer t = transfer(s_.atom("TARGETS"), "TARGETS", 1024 * 1024);
            if (t.outcome == Outcome::ok) {
                const auto* atoms = reinterpret_cast<const xcb_atom_t*>(t.bytes.constData());
                // The division drops an incomplete last atom: 10 bytes give two atoms of 4 bytes
                // each.
                targets_.assign(atoms, atoms + t.bytes.size() / sizeof(xcb_atom_t));
                // Fetching the names in one batch here is what lets types() look them up without
                // further requests.
                s_.learnNames(targets_);
            }
        }
        return targets_;
    }

    std::optional<QByteArray> read(const char* name, qsizetype maxBytes)
    {
        const xcb_atom_t target = s_.atom(name);
        // A target the owner did not list is never requested, which saves a round trip spent on a
        // refusal.
        if (!offers(target))
            return std::nullopt;
        Transfer t = transfer(target, name, maxBytes);
        if (t.outcome == Outcome::tooLarge)
            qCInfo(lcClipboard, "Passed over the clipboard's %s data: more than %lld bytes.", name,
                   static_cast<long long>(maxBytes));
        if (t.outcome != Outcome::ok)
            return std::nullopt;
        // The move is explicit because `bytes` is a member of a local, which a plain return would
        // copy.
        return std::move(t.bytes);
    }

    int msLeft() const
    {
        // Rounds down to whole milliseconds, so with 0.9 ms left the result is 0 and waitFor()
        // treats the deadline as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - SteadyClock::now());
        return static_cast<int>(std::max<qint64>(0, left.count()));
    }

    bool isSelectionChange(const xcb_generic_event_t* e) const
    {
        if (!s_.xfixesEvent() || (e->response_type & 0x7f) != s_.xfixesEvent() + XCB_XFIXES_SELECTION_NOTIFY)
            return false;
        const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
        return n->window == window_ && n->selection == clipboard_;
    }

    // The first event `match` takes, or none once the deadline passes, the selection changes hands or
    // the connection breaks. Everything else that arrives meanwhile is dropped.
    template <class Match>
    XcbOwned<xcb_generic_event_t> waitFor(Match match, const char* step)
    {
        if (failed())
            return nullptr;
        for (;;) {
            // The queue is drained before the clock is looked at, so an answer that has already
            // arrived counts even at the deadline. It must also be empty before poll(), which sees
            // only the socket and not events xcb has already taken in.
            while (xcb_generic_event_t* raw = xcb_poll_for_event(c_)) {
                XcbOwned<xcb_generic_event_t> e(raw);
                if (isSelectionChange(raw)) {
                    fail(Failure::changed, step);
                    return nullptr;
                }
                if (match(raw))
                    return e;
            }
            // xcb_poll_for_event() returns null for an empty queue and for a broken connection
            // alike, so the two are told apart here.
            if (xcb_connection_has_error(c_)) {
                fail(Failure::connection, step);
                return nullptr;
            }
            const int left = msLeft();
            if (left <= 0) {
                fail(Failure::timeout, step);
                return nullptr;
            }
            // The result of poll() is not needed: data, a timeout or a signal all lead back to the
            // checks at the top of the loop.
            pollfd p {xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, left);
        }
    }

    // The property's value (deleted once read), or tooLarge when it holds more than `maxBytes`.
    Transfer takeProperty(qsizetype maxBytes, xcb_atom_t* type = nullptr)
    {
        // The length is counted in 4-byte words, with one extra to expose an oversized value. For
        // a limit of 10 this asks for 3 words: 11 bytes arrive whole and exceed the limit, 13
        // leave one in `bytes_after`. The cap keeps the count within 32 bits.
        const auto words = static_cast<uint32_t>(std::min<qsizetype>(maxBytes / 4 + 1, UINT32_MAX / 4));
        XcbOwned<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr));
        if (!r) {
            fail(Failure::connection, "a property");
            return {Outcome::failed, {}};
        }
        if (type)
            *type = r->type;
        // No type means the property does not exist, so the owner left nothing there.
        if (r->type == XCB_ATOM_NONE)
            return {Outcome::refused, {}};
        const int length = xcb_get_property_value_length(r.get());
        if (r->bytes_after > 0 || length > maxBytes)
            return {Outcome::tooLarge, {}};
        QByteArray bytes(static_cast<const char*>(xcb_get_property_value(r.get())), length);
        // An INCR announcement stays until we start the transfer by deleting it.
        if (r->type != incr_)
            xcb_delete_property(c_, window_, property_);
        return {Outcome::ok, std::move(bytes)};
    }

    Transfer transfer(xcb_atom_t target, const char* name, qsizetype maxBytes)
    {
        if (failed())
            return {Outcome::failed, {}};
        // Clears what an earlier transfer may have left, such as a value passed over as too large.
        xcb_delete_property(c_, window_, property_);
        xcb_convert_selection(c_, window_, clipboard_, target, property_, time_);
        xcb_flush(c_);
        // The target is part of the match, so a stray answer for a different format is dropped.
        XcbOwned<xcb_generic_event_t> e = waitFor([&](const xcb_generic_event_t* ev) {
            const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(ev);
            return (ev->response_type & 0x7f) == XCB_SELECTION_NOTIFY && n->requestor == window_
                && n->selection == clipboard_ && n->target == target;
        }, name);
        if (!e)
            return {Outcome::failed, {}};
        // An owner that cannot supply the target answers with no property.
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(e.get())->property == XCB_ATOM_NONE)
            return {Outcome::refused, {}};

        xcb_atom_t type = XCB_ATOM_NONE;
        Transfer first = takeProperty(maxBytes, &type);
        if (first.outcome != Outcome::ok || type != incr_)
            return first;

        // INCR: the value is a lower bound of the size; deleting the property asks for each chunk,
        // and an empty chunk ends the transfer.
        if (first.bytes.size() >= 4) {
            quint32 announced = 0;
            std::memcpy(&announced, first.bytes.constData(), 4);
            // As the true size is at least the announced one, exceeding the limit here settles the
            // matter before any chunk is fetched.
            if (announced > static_cast<quint64>(maxBytes))
                return {Outcome::tooLarge, {}};
        }
        QByteArray whole;
        xcb_delete_property(c_, window_, property_);
        xcb_flush(c_);
        for (;;) {
            XcbOwned<xcb_generic_event_t> chunkReady = waitFor([&](const xcb_generic_event_t* ev) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
                // Our own deletions raise PropertyNotify too, so only new values count. The event
                // for the INCR announcement itself came before the SelectionNotify and was dropped
                // while waiting for that.
                return (ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == window_
                    && p->atom == property_ && p->state == XCB_PROPERTY_NEW_VALUE;
            }, name);
            if (!chunkReady)
                return {Outcome::failed, {}};
            // Each chunk may use only what is left: with a limit of 100 and 60 bytes gathered, the
            // next may hold 40. At 0 left, the empty closing chunk still fits.
            Transfer chunk = takeProperty(maxBytes - whole.size());
            // Sends the deletion queued by takeProperty(). Left in the buffer, it would keep the
            // owner waiting for it and us waiting for a chunk until the deadline.
            xcb_flush(c_);
            if (chunk.outcome != Outcome::ok)
                return chunk;
            if (chunk.bytes.isEmpty())
                return {Outcome::ok, std::move(whole)};
            whole += chunk.bytes;
        }
    }

    X11Pasteboard::Session& s_;
    xcb_connection_t* c_;
    // Fixed when the read starts and shared by all its transfers, so many slow answers cannot add
    // up beyond the budget.
    const SteadyClock::time_point deadline_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    bool targetsRead_ = false;
    std::vector<xcb_atom_t> targets_;
    Failure failure_ = Failure::none;
    QString failedStep_;
};

} // namespace

// Keeps a working connection and replaces a broken one, so a read after the server's return can
// succeed. On failure c_ stays null and the next read tries again.
bool X11Pasteboard::Session::connect()
{
    if (c_ && !xcb_connection_has_error(c_))
        return true;
    if (c_) {
        xcb_disconnect(c_);
        c_ = nullptr;
        atoms_.clear();
        names_.clear();
    }
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    // xcb_connect() reports failure through an error state on the object it returns, which still
    // has to be released with xcb_disconnect().
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        if (!warnedUnavailable_)
            qCWarning(lcClipboard) << "Cannot open a connection to the X server: the clipboard is not read.";
        warnedUnavailable_ = true;
        return false;
    }
    c_ = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to the screen the display name selects, whose root becomes the parent of the readers'
    // windows.
    for (int i = 0; it.rem && i < screen; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    xfixesEvent_ = 0;
    if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id); ext && ext->present) {
        // XFixes expects a client to state its version before using other requests. If no reply
        // comes, xfixesEvent_ stays 0 and reads go on without noticing a change of owner.
        XcbOwned<xcb_xfixes_query_version_reply_t> v(
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        if (v)
            xfixesEvent_ = ext->first_event;
    }
    return true;
}

xcb_atom_t X11Pasteboard::Session::atom(const char* name)
{
    const QByteArray key(name);
    if (auto it = atoms_.constFind(key); it != atoms_.constEnd())
        return *it;
    // The 0 asks the server to create the atom if it does not exist yet. A failed request gives
    // XCB_ATOM_NONE, which is not cached, so the next call asks again.
    XcbOwned<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(key.size()), key.constData()), nullptr));
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (a != XCB_ATOM_NONE) {
        atoms_.insert(key, a);
        names_.insert(a, QString::fromUtf8(key));
    }
    return a;
}

void X11Pasteboard::Session::learnNames(const std::vector<xcb_atom_t>& atoms)
{
    // All requests go out before the first reply is awaited, so fifty unknown names cost about one
    // round trip instead of fifty.
    std::vector<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> asked;
    for (xcb_atom_t a : atoms) {
        if (a != XCB_ATOM_NONE && !names_.contains(a))
            asked.emplace_back(a, xcb_get_atom_name(c_, a));
    }
    for (const auto& [a, cookie] : asked) {
        XcbOwned<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c_, cookie, nullptr));
        if (!r)
            continue;
        const QByteArray name(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
        names_.insert(a, QString::fromUtf8(name));
        atoms_.insert(name, a);
    }
}

QString X11Pasteboard::Session::atomName(xcb_atom_t atom)
{
    // Looks only in the cache and never asks the server: learnNames() or atom() must have seen the
    // atom first, or the name is empty.
    return names_.value(atom);
}

void X11Pasteboard::Session::read(const ReadWork& work)
{
    // Held while `work` runs as well. The mutex is not recursive, so work that started another
    // read on this session directly would deadlock.
    QMutexLocker lock(&mutex_);
    // Taken once the lock is held, so waiting for an earlier read costs nothing from the budget,
    // while time spent connecting does.
    const auto deadline = SteadyClock::now() + budget_;
    if (!connect()) {
        UnavailableReader reader;
        work(reader);
        return;
    }
    // Whatever is left from an earlier read belongs to a window that is gone.
    while (owned(xcb_poll_for_event(c_))) {
    }
    SelectionReader reader(*this, deadline);
    // Work also runs after a failure, so that the caller can see failed(). With no owner and no
    // failure it is skipped altogether.
    if (reader.begin(root_) || reader.failed())
        work(reader);
    reader.end();
}

X11Pasteboard::X11Pasteboard(Background& background, QObject* parent)
    : QtPasteboard(parent), background_(background), session_(std::make_shared<Session>(kReadBudgetMs))
{
}

X11Pasteboard::~X11Pasteboard() = default;

// Must be called on the main thread, where QClipboard may be used. `done` follows even when the
// read failed or the work was skipped, as long as `receiver` still exists.
void X11Pasteboard::read(ReadWork work, QObject* receiver, std::function<void()> done)
{
    // Our own contents are Qt's, in memory: asking the server would only come back to this thread.
    if (QGuiApplication::clipboard()->ownsClipboard()) {
        QtPasteboard::read(std::move(work), receiver, std::move(done));
        return;
    }
    background_.run(Background::Priority::UserInitiated,
                    [session = session_, work = std::move(work), receiver = QPointer<QObject>(receiver),
                     done = std::move(done)]() mutable {
                        // The lambda holds the session itself and not this object, so the read can
                        // finish after the pasteboard is destroyed.
                        session->read(work);
                        // The application outlives every backend, so the call has somewhere to land.
                        QMetaObject::invokeMethod(
                            QCoreApplication::instance(),
                            [receiver = std::move(receiver), done = std::move(done)] {
                                // Tested when the queued call lands, not on the worker, so a
                                // receiver deleted in the meantime is simply passed over.
                                if (receiver)
                                    done();
                            },
                            Qt::QueuedConnection);
                    });
}
