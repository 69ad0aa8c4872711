/*
 * Runs the openssl command line once to build a throwaway CA and a server certificate, then hands
 * out the CA's path and the server's PEM text. The steps depend on each other: the CA must exist
 * before it can sign the server's request, and a command that exits non-zero throws.
 */
#include "test_certificates.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vesk::relay::testing {
namespace {

namespace fs = std::filesystem;

void run(const std::string &command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("failed: " + command);
}

std::string read_file(const fs::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CertificateDirectory {
  fs::path dir;
  TestCertificates certificates;

  CertificateDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vesk-relay-certs-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    const std::string d = dir.string() + "/";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    run("openssl req -x509" + ec + " -keyout " + d + "ca.key -out " + d +
        "ca.pem -days 2 -subj /CN=Vesk-Test-CA");
    run("openssl req" + ec + " -keyout " + d + "server.key -out " + d +
        "server.csr -subj /CN=127.0.0.1");
    // The temporary stream is destroyed at the semicolon, which flushes and closes the file before
    // openssl reads it.
    std::ofstream(d + "san.cnf") << "subjectAltName=IP:127.0.0.1\n";
    run("openssl x509 -req -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " + d +
        "ca.key -CAcreateserial -days 2 -extfile " + d + "san.cnf -out " + d + "server.pem");
    certificates = {d + "ca.pem", {read_file(d + "server.pem"), read_file(d + "server.key")}};
  }
  ~CertificateDirectory() { fs::remove_all(dir); }
};

} // namespace

const TestCertificates &test_certificates() {
  // Built on the first call and destroyed at normal exit, which removes the directory that ca_file
  // points into.
  static CertificateDirectory directory;
  return directory.certificates;
}

} // namespace vesk::relay::testing
