#include "testing/support/testmain.h"
class T : public QObject { Q_OBJECT };
CORVALDE_TEST_MAIN(T)
#include "tst_varnock_link.moc"
