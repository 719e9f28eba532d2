// The helper that reads a Jet file for the program: it runs as a process of
// its own, so a damaged file that makes libmdb end or crash takes only the
// helper down. Arguments: the file, then one argument per table, the table's
// name followed by its columns, separated by the unit separator (0x1f). The
// stream of records goes to standard output (see LectorMdb.h), and nothing
// else does.
#include "platform/db/LectorMdb.h"

#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return db::mdb::kSalidaUso;
    std::vector<db::mdb::TablaPedida> tablas;
    for (int i = 2; i < argc; ++i) {
        db::mdb::TablaPedida t;
        std::string parte;
        bool primera = true;
        for (const char *p = argv[i];; ++p) {
            if (*p == db::mdb::kSeparador || *p == '\0') {
                if (primera)
                    t.nombre = parte;
                else
                    t.columnas.push_back(parte);
                primera = false;
                parte.clear();
                if (*p == '\0')
                    break;
            } else {
                parte.push_back(*p);
            }
        }
        tablas.push_back(std::move(t));
    }
    // libmdb prints to standard output too (a dump of a page it does not
    // understand): the records go to a descriptor of their own, and what
    // libmdb prints goes to standard error, so it never lands in the stream.
    const int flujo = ::dup(STDOUT_FILENO);
    if (flujo < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return db::mdb::kSalidaSinDescriptor;
    return db::mdb::vuelcaTablas(argv[1], tablas, flujo);
}
