// vdtestserver: the scripted game server as a command.
//
//   vdtestserver SCRIPT                  runs a step script ('-' for standard input)
//   vdtestserver --demo SCRIPT [--port N]
//                                        serves a demo rule script (see
//                                        tools/lib/TestServerDemo.h) to one client
//                                        after another until SIGINT or SIGTERM
//
// Step scripts: without a "listen" step the first "accept" listens on a free
// loopback port; the address to connect to is printed. Example:
//   listen 7000
//   accept
//   handshake 1
//   reader
//   record 3 01020304
//   expect LOGIN 30000
//
// Demo mode listens on 127.0.0.1 (port 0 or none: a free port) and prints
// "listening on 127.0.0.1:PORT" as its first line.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "TestServer.h"
#include "TestServerDemo.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop.store(true); }

bool ReadAll(const std::string& path, std::string& text) {
    std::ostringstream all;
    if (path == "-") {
        all << std::cin.rdbuf();
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) return false;
        all << file.rdbuf();
    }
    text = all.str();
    return true;
}

int Usage() {
    std::cerr << "usage: vdtestserver SCRIPT\n"
                 "       vdtestserver --demo SCRIPT [--port N]\n";
    return 2;
}

int RunDemo(const std::string& path, long port) {
    std::string text;
    if (!ReadAll(path, text)) {
        std::cerr << "vdtestserver: cannot read " << path << "\n";
        return 2;
    }
    DemoScript script;
    std::string error;
    if (!script.Parse(text, &error)) {
        std::cerr << "vdtestserver: " << path << ": " << error << "\n";
        return 2;
    }
    DemoServer server(script, std::cout);
    if (!server.Listen(uint16_t(port))) {
        std::cerr << "vdtestserver: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::cout << "listening on " << server.Address() << std::endl;
    server.Serve(g_stop);
    std::cout << "stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--demo") {
        long port = 0;
        if (argc == 5 && std::string(argv[3]) == "--port") {
            char* end = nullptr;
            port = std::strtol(argv[4], &end, 10);
            if (!end || *end || port < 0 || port > 65535) return Usage();
        } else if (argc != 3) {
            return Usage();
        }
        return RunDemo(argv[2], port);
    }
    if (argc != 2) return Usage();
    std::string text;
    if (!ReadAll(argv[1], text)) {
        std::cerr << "vdtestserver: cannot read " << argv[1] << "\n";
        return 2;
    }
    TestServer server;
    std::istringstream script(text);
    return server.RunScript(script, std::cout) ? 0 : 1;
}
