// SPDX-License-Identifier: MIT
// tessary-scan with its test seams set from the environment, for the tests
// that need a whole process (exit statuses, signals): built with the tests,
// never installed. A signal is raised at each yield point of the search
// whose number TESSARY_SCAN_TEST_SIGINT_AT_YIELD lists (numbers from 1,
// separated by ","): SIGINT unless TESSARY_SCAN_TEST_SIGNAL names another.
#include "scan/scan_run.h"
#include "scan/scan_seams_p.h"

#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<long long> yieldsFromEnvironment()
{
    std::set<long long> yields;
    const char *value = std::getenv("TESSARY_SCAN_TEST_SIGINT_AT_YIELD");
    std::istringstream list(value == nullptr ? "" : value);
    for (std::string number; std::getline(list, number, ',');)
        yields.insert(std::atoll(number.c_str()));
    return yields;
}

int signalFromEnvironment()
{
    const char *value = std::getenv("TESSARY_SCAN_TEST_SIGNAL");
    return value == nullptr ? SIGINT : std::atoi(value);
}

} // namespace

int main(int argc, char **argv)
{
    const std::set<long long> yields = yieldsFromEnvironment();
    const int signalNumber = signalFromEnvironment();
    const tessary::engine::SeamScope<void(tessary::scan::ScanHost &)> signalAtYield(
        tessary::scan::atScanYield, [&](tessary::scan::ScanHost &host) {
            if (yields.count(host.yields()) != 0)
                std::raise(signalNumber);
        });
    return tessary::scan::RunScanProgram(argc, argv);
}
