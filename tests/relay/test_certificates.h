// Certificates made at run time with the openssl command line: a test CA and a server
// certificate it signed for 127.0.0.1 only (not for "localhost").
#pragma once

#include <string>

#include "test_cloud.h"

namespace vesk::relay::testing {

struct TestCertificates {
  std::string ca_file; // PEM file of the CA
  TlsIdentity server;  // certificate and key for 127.0.0.1
};

// Made once per test run, in a temporary directory removed at exit.
const TestCertificates &test_certificates();

} // namespace vesk::relay::testing
