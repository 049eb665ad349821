// Stands in for the radio-channel configurator in tests of the port-busy text:
// a process of that name that lives until its standard input closes, so that
// it never outlives the test that started it.
#include <cstdio>

int main()
{
    while (std::getchar() != EOF) {
    }
    return 0;
}
