// vdtestserver: the scripted game server as a command.
//
//   vdtestserver SCRIPT      runs the script file ('-' for standard input)
//
// Without a "listen" step the first "accept" listens on a free loopback port;
// the address to connect to is printed. Example:
//   listen 7000
//   accept
//   handshake 1
//   reader
//   record 3 01020304
//   expect LOGIN 30000
#include <fstream>
#include <iostream>
#include <sstream>

#include "TestServer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vdtestserver SCRIPT\n";
        return 2;
    }
    std::string text;
    if (std::string(argv[1]) == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
    } else {
        std::ifstream file(argv[1]);
        if (!file) {
            std::cerr << "vdtestserver: cannot read " << argv[1] << "\n";
            return 2;
        }
        std::ostringstream all;
        all << file.rdbuf();
        text = all.str();
    }
    TestServer server;
    std::istringstream script(text);
    return server.RunScript(script, std::cout) ? 0 : 1;
}
