#pragma once
// The way from procedure threads to the GUI thread, which owns every widget.
//
// post() queues work for the GUI thread; work runs in the order it was posted, whichever thread
// posted it. ask() also waits for the answer the work gives later (a dialog answers when the user
// closes it, never by a nested event loop); the asking thread counts as waiting for the user
// meanwhile. Asked on the GUI thread itself, nobody could answer, so the fallback comes back at
// once. After close() work is dropped and every ask, waiting or new, gets its fallback: no
// procedure thread waits for a screen that is gone.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QObject;
class QThread;

namespace zev {

class GuiBridge : public std::enable_shared_from_this<GuiBridge> {
public:
    template <typename T>
    using Reply = std::function<void(T)>;

    // Made on the GUI thread, through std::make_shared.
    GuiBridge();
    ~GuiBridge();
    GuiBridge(const GuiBridge&) = delete;
    GuiBridge& operator=(const GuiBridge&) = delete;

    bool onGuiThread() const;
    bool closed() const;
    // False when the bridge is closed and the work was dropped.
    bool post(std::function<void()> work);
    // Runs `start` on the GUI thread with the reply it calls (once) when the answer is known.
    template <typename T>
    T ask(std::function<void(Reply<T>)> start, T fallback);
    // On the GUI thread.
    void close();

private:
    struct Answer {
        bool given = false;
        bool abandoned = false;  // the asker stopped waiting: a late reply is dropped
    };
    template <typename T>
    struct TypedAnswer : Answer {
        std::optional<T> value;
    };

    void deliver(Answer& answer, const std::function<void()>& store);
    // False when the bridge closed before the answer came.
    bool waitFor(Answer& answer);

    QThread* guiThread_;
    QObject* context_;  // lives on the GUI thread until close()
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    bool closed_ = false;
};

template <typename T>
T GuiBridge::ask(std::function<void(Reply<T>)> start, T fallback) {
    if (onGuiThread()) {
        return fallback;
    }
    auto answer = std::make_shared<TypedAnswer<T>>();
    Reply<T> reply = [self = shared_from_this(), answer](T value) {
        self->deliver(*answer, [&] { answer->value = std::move(value); });
    };
    if (!post([start = std::move(start), reply] { start(reply); }) || !waitFor(*answer)) {
        return fallback;
    }
    return std::move(*answer->value);
}

}  // namespace zev
