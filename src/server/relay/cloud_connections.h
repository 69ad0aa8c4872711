// The relay's connections to the cloud, kept open between page requests so a call costs one
// round trip instead of a TCP and a TLS handshake first.
//
// libcurl keeps the live connections of an easy handle inside that handle. The pool lends each
// relay call the handle given back most recently, whose connection is the most likely to be
// still open, so a call on any worker reuses what an earlier call on any other worker opened; a
// handle serves one call at a time. TLS sessions and resolved names are shared by all handles
// through a share handle. libcurl's shared connection cache is not used: it is not safe between
// threads in the libcurl versions we build against.
//
// Nothing else survives a call: every call resets its handle's options, no cookie engine is ever
// switched on, and only the headers the call sets are sent.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace vesk::relay {

class CloudConnections {
public:
  CloudConnections();
  ~CloudConnections();
  CloudConnections(const CloudConnections &) = delete;
  CloudConnections &operator=(const CloudConnections &) = delete;

  // An easy handle for one call, given back when the lease ends. `handle()` is null when libcurl
  // could not make one.
  class Lease {
  public:
    Lease(CloudConnections &owner, void *handle) : owner_(owner), handle_(handle) {}
    ~Lease() { owner_.give_back(handle_); }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    // The handle with every option back at libcurl's default, its live connections kept and
    // the share attached; null when libcurl could not make one. CURL *, kept out of this header.
    void *reset_handle() const;

  private:
    CloudConnections &owner_;
    void *handle_;
  };

  Lease lease();

  // Called by libcurl's share lock callbacks.
  void lock(int data);
  void unlock(int data);

private:
  void give_back(void *handle);

  // Handles beyond this many idle ones are closed when given back (more than the workers).
  static constexpr std::size_t kMaxIdle = 16;

  void *share_;                            // CURLSH *
  std::array<std::mutex, 16> share_locks_; // one per kind of shared data
  std::mutex mutex_;
  std::vector<void *> idle_; // most recently given back last
};

} // namespace vesk::relay
