// tavoport: the device node behind each port name given ("COM3"), a line each
// (an empty line for a port the map does not have), found as the programs of
// the suite find it; with no name, the port map folder in use (an empty line
// when the ports come from the system). run-main.sh names nodes with it.

#include <iostream>

#include "link/PortMap.h"

int main(int argc, char** argv) {
    if (argc < 2) std::cout << tavo::PortMapFolder() << '\n';
    for (int i = 1; i < argc; ++i) std::cout << tavo::PortDevicePath(tavo::PortNumberOf(argv[i])) << '\n';
    return std::cout.flush() ? 0 : 1;
}
