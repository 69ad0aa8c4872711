// Method and path table. Patterns are split on '/'; a segment ":name" captures that segment.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vesk::cloud::http {

using Params = std::map<std::string, std::string>;

// Routes are tried in the order they were added and the first one matching path and method wins,
// so a fixed segment must be added before a ":name" in the same place to be reached.
template <typename Handler> class Router {
public:
  void add(std::string method, const std::string &pattern, Handler handler) {
    routes_.push_back({std::move(method), split(pattern), std::move(handler)});
  }

  struct Match {
    // Points into routes_, so a later add may move the handlers and leave it dangling; add the
    // routes before using matches.
    const Handler *handler = nullptr; // null: no route for this method
    bool path_known = false;          // some route has this path, for 404 versus 405
    Params params;
  };

  Match find(const std::string &method, const std::string &path) const {
    Match match;
    std::vector<std::string> segments = split(path);
    for (const Route &route : routes_) {
      Params params;
      if (!matches(route.segments, segments, params))
        continue;
      // Set even when the method differs; the loop goes on because another route may have the same
      // path with the wanted method.
      match.path_known = true;
      if (route.method == method) {
        match.handler = &route.handler;
        match.params = std::move(params);
        return match;
      }
    }
    return match;
  }

private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Handler handler;
  };

  // Empty pieces are dropped, so "/v1//staffs/" and "v1/staffs" split alike and "/" gives no
  // segments.
  static std::vector<std::string> split(const std::string &path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos)
        end = path.size();
      if (end > start)
        out.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }

  // Captures made before a later segment fails stay in params, which is why find starts each route
  // with an empty one.
  static bool matches(const std::vector<std::string> &pattern,
                      const std::vector<std::string> &segments, Params &params) {
    if (pattern.size() != segments.size())
      return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (!pattern[i].empty() && pattern[i][0] == ':')
        params[pattern[i].substr(1)] = segments[i];
      else if (pattern[i] != segments[i])
        return false;
    }
    return true;
  }

  std::vector<Route> routes_;
};

} // namespace vesk::cloud::http
