/*
 * Runs each call a procedure thread makes on its window on the GUI thread, by posting closures
 * through the GuiBridge in the order the calls come. The shared Slot lets those closures find the
 * window. The constructor's post fills it, later posts read it, and QPointer empties it when the
 * window is destroyed first, so later calls then do nothing. Every post captures the slot's shared
 * pointer and not `this`, so posts still run after the peer is destroyed. measure() is the one
 * call that waits for the GUI thread's answer.
 */
#include "runtime/ui-qt/queued_window_peer.h"

#include <QPointer>

#include "runtime/ui-qt/gui_bridge.h"
#include "runtime/ui-qt/qt_window.h"
#include "runtime/ui-qt/size_limits.h"

namespace zev {

struct QueuedWindowPeer::Slot {
    QPointer<QtWindow> window;  // null once the window is gone (its frame closed first)
};

QueuedWindowPeer::QueuedWindowPeer(std::shared_ptr<GuiBridge> bridge,
                                   std::function<QtWindow*()> make)
    : bridge_(std::move(bridge)), slot_(std::make_shared<Slot>()) {
    // The making is the peer's first post, so each queued call that follows finds the window
    // already in the slot.
    bridge_->post([slot = slot_, make = std::move(make)] { slot->window = make(); });
}

QueuedWindowPeer::~QueuedWindowPeer() {
    // The slot is captured by value because this runs after the peer is gone. A window that its
    // frame already closed is skipped.
    bridge_->post([slot = slot_] {
        if (slot->window) {
            slot->window->dispose();
        }
    });
}

void QueuedWindowPeer::queue(std::function<void(QtWindow&)> call) {
    // The slot keeps the window's place alive past the peer. The methods below capture their
    // arguments by value, since the caller's references are gone by the time the GUI thread runs
    // the call.
    bridge_->post([slot = slot_, call = std::move(call)] {
        if (slot->window) {
            call(*slot->window);
        }
    });
}

void QueuedWindowPeer::update(int control, const ControlState& state) {
    queue([control, state](QtWindow& window) { window.update(control, state); });
}

void QueuedWindowPeer::setFocus(int control) {
    queue([control](QtWindow& window) { window.setFocus(control); });
}

void QueuedWindowPeer::setTitle(const std::string& title) {
    queue([title](QtWindow& window) { window.setTitle(title); });
}

void QueuedWindowPeer::setInert(bool inert) {
    queue([inert](QtWindow& window) { window.setInert(inert); });
}

void QueuedWindowPeer::setMenuItemDisabled(int item, bool disabled) {
    queue([item, disabled](QtWindow& window) { window.setMenuItemDisabled(item, disabled); });
}

void QueuedWindowPeer::setToolbarButtonDisabled(int button, bool disabled) {
    queue([button, disabled](QtWindow& window) {
        window.setToolbarButtonDisabled(button, disabled);
    });
}

void QueuedWindowPeer::arrange(StandardAction action) {
    queue([action](QtWindow& window) { window.arrange(action); });
}

void QueuedWindowPeer::beep() {
    queue([](QtWindow& window) { window.beep(); });
}

void QueuedWindowPeer::showList(int control, const ListPage& page) {
    queue([control, page](QtWindow& window) { window.showList(control, page); });
}

FontMeasure QueuedWindowPeer::measure() {
    // An empty slot answers FontMeasure{}; the same value is given to ask as its second argument.
    return bridge_->ask<FontMeasure>(
        [slot = slot_](GuiBridge::Reply<FontMeasure> reply) {
            reply(slot->window ? slot->window->measure() : FontMeasure{});
        },
        FontMeasure{});
}

void QueuedWindowPeer::resize(int width, int height) {
    // Width and height become one Size for resizeInside, still in dialog units.
    queue([size = Size{width, height}](QtWindow& window) { window.resizeInside(size); });
}

void QueuedWindowPeer::setTimer(int hundredths) {
    queue([hundredths](QtWindow& window) { window.setTimer(hundredths); });
}

void QueuedWindowPeer::setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    // The four sides travel as one SizeLimits; a 0 in any of them leaves that side free.
    queue([limits = SizeLimits{minWidth, minHeight, maxWidth, maxHeight}](QtWindow& window) {
        window.setSizeLimits(limits);
    });
}

}  // namespace zev
