// faux-service [port]: the fake web service as a program. Prints "port <n>" once it listens,
// then serves until SIGTERM or SIGINT. Scripted through the routes under "/__faux/".
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "faux_service.hpp"

int main(int argc, char** argv) {
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, SIGTERM);
  sigaddset(&signaux, SIGINT);
  // Blocked before any thread starts, so only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &signaux, nullptr);
  int port = argc > 1 ? std::atoi(argv[1]) : 0;
  try {
    hd::faux::ServiceFactice service(port, true);
    std::printf("port %d\n", service.port());
    std::fflush(stdout);
    int recu = 0;
    sigwait(&signaux, &recu);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
