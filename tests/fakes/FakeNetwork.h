#pragma once

#include "Platform/Network.h"

#include <QList>

#include <deque>
#include <utility>

// A network whose answers the test gives: get() only records the request; answer() completes the
// oldest pending one.
class FakeNetwork final : public Network {
public:
    void get(const Request& request, Completion done) override
    {
        requests.append(request.url);
        pending_.push_back(std::move(done));
    }

    bool hasPending() const { return !pending_.empty(); }

    void answer(Response response)
    {
        Q_ASSERT(!pending_.empty());
        Completion done = std::move(pending_.front());
        pending_.pop_front();
        done(std::move(response));
    }
    void answerFeed(const QByteArray& json) { answer(Response::http(200, json)); }

    QList<QUrl> requests;

private:
    std::deque<Completion> pending_;
};
