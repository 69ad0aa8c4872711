/*
 * Lends libcurl easy handles from a stack of idle ones and attaches one share object to them.
 * lease pops a handle or makes one, reset_handle readies it for a call, and the end of the lease
 * pushes it back through give_back. mutex_ guards the stack alone; libcurl guards the shared data
 * through the two callbacks, which lead to share_locks_.
 */
#include "cloud_connections.h"

#include <curl/curl.h>

#include "curl_global.h"

namespace vesk::relay {
namespace {

static_assert(CURL_LOCK_DATA_LAST <= 16, "one lock per kind of shared data");

void lock_share(CURL *, curl_lock_data data, curl_lock_access, void *connections) {
  static_cast<CloudConnections *>(connections)->lock(data);
}

void unlock_share(CURL *, curl_lock_data data, void *connections) {
  static_cast<CloudConnections *>(connections)->unlock(data);
}

} // namespace

CloudConnections::CloudConnections() {
  ensure_curl_initialised();
  share_ = curl_share_init();
  if (share_) {
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lock_share);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlock_share);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
}

CloudConnections::~CloudConnections() {
  // Handles go before the share: libcurl refuses to clean up a share that an easy handle still
  // uses.
  for (void *handle : idle_)
    curl_easy_cleanup(handle);
  if (share_)
    curl_share_cleanup(share_);
}

CloudConnections::Lease CloudConnections::lease() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      void *handle = idle_.back();
      idle_.pop_back();
      return Lease(*this, handle);
    }
  }
  return Lease(*this, curl_easy_init());
}

void *CloudConnections::Lease::reset_handle() const {
  if (!handle_)
    return nullptr;
  curl_easy_reset(handle_);
  if (owner_.share_)
    curl_easy_setopt(handle_, CURLOPT_SHARE, owner_.share_);
  return handle_;
}

void CloudConnections::give_back(void *handle) {
  if (!handle)
    return;
  {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMaxIdle) {
      idle_.push_back(handle);
      return;
    }
  }
  // Closing a handle can mean network traffic, so it happens after mutex_ is released.
  curl_easy_cleanup(handle);
}

void CloudConnections::lock(int data) { share_locks_.at(static_cast<std::size_t>(data)).lock(); }

void CloudConnections::unlock(int data) {
  share_locks_.at(static_cast<std::size_t>(data)).unlock();
}

} // namespace vesk::relay
