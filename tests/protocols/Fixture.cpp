/*
 * Seeds one company, two branches and two users, then logs user 10 in and puts a handler in place
 * of modal windows. Each test starts from those rows plus its own. The handler notes the window
 * title before consulting aoExibir, which a test may set at any time because it is looked up per
 * call.
 */
#include "tests/protocols/Fixture.h"
#include "core/ExibicaoModal.h"

#include <QDialog>

void AposLoginTest::SetUp()
{
    DbTest::SetUp();
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'Empresa')");
    sql("insert into tbgFilial (idFilial, nmFilial, idEmpresa) overriding system value values"
        " (1, 'MATRIZ', 1), (2, 'FILIAL NORTE', 1)");
    sql("insert into tbgPessoa (idPessoa, nmPessoa, dsEmail) overriding system value values"
        " (10, 'Carla Souza', 'carla@exemplo.com'), (11, 'Diego Lima', 'diego@exemplo.com')");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) values (10, 'carla', 1), (11, 'diego', 1)");
    entraComo(10, QStringLiteral("carla"));
    Local->idFilialUsuario = 1;
    Local->Nome = QStringLiteral("Carla Souza");
    Local->Logado = true;
    DefineExibidorModal([this](QDialog *d) {
        modais << d->windowTitle();
        return aoExibir ? aoExibir(d) : int(QDialog::Rejected);
    });
}

void AposLoginTest::TearDown()
{
    // The handler captures this fixture, so it must be removed before the object is destroyed.
    DefineExibidorModal({});
    DbTest::TearDown();
}

QVariant AposLoginTest::volte(const QString &s)
{
    return Local->Volte(s, QStringLiteral("v"));
}
