#include "AppletSecurityHook.h"

#include <utility>

namespace jv {

AppletSecurityHook::AppletSecurityHook(ControlSource source) : source_(std::move(source)) {}

AppletSecurityHook::~AppletSecurityHook() {
  if (control_) control_->removeListener(listener_);
}

void AppletSecurityHook::set(int mode, AppletNotifyWindow notify) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    ++level_;
    if (level_ == 2) savedMode_ = mode_;
    mode_ = mode;
    if (level_ > 1) return;
    notify_ = notify;
  }
  // The listener is added without the lock: the watch thread holds the control's listener lock
  // while it calls onWindowEvent, which takes ours.
  std::shared_ptr<WindowControl> control = source_();
  WindowControl& watched = *control;
  WindowControl::ListenerId listener = control->addListener(
      [this, &watched](const WindowEvent& event) { onWindowEvent(watched, event); });
  std::lock_guard<std::mutex> hold(mutex_);
  control_ = std::move(control);
  listener_ = listener;
}

void AppletSecurityHook::unhook() {
  std::shared_ptr<WindowControl> control;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    --level_;
    if (level_ == 1) mode_ = savedMode_;
    if (level_ < 0) level_ = 0;
    if (level_ > 0 || !control_) return;
    control = std::move(control_);
    notify_ = {};
  }
  // Waits for a report being handled, so nothing is posted once this returns.
  control->removeListener(listener_);
}

int AppletSecurityHook::level() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return level_;
}

int AppletSecurityHook::mode() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return mode_;
}

void AppletSecurityHook::onWindowEvent(WindowControl& control, const WindowEvent& event) {
  if (event.transient) return;  // dialogs go and come with the window they belong to
  int mode = 0;
  AppletNotifyWindow notify{};
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (level_ == 0) return;
    mode = mode_;
    notify = notify_;
  }
  const char* message = nullptr;
  if (event.kind == WindowEvent::Kind::Minimised) {
    if (mode == 0) {
      control.show(event.window);  // minimising is undone
      return;
    }
    control.hide(event.window);
    message = "AppletMinimized";
  } else if (mode != 0) {
    message = "AppletQueried";
  }
  if (message && notify.post) notify.post(notify.context, message, event.pid, event.window);
}

}  // namespace jv
