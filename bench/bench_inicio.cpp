// Start of the program: the time from a successful login (the login window closing with OK) to the
// main window painted on screen, beside a plain QMainWindow's show-to-paint time in the same run, and
// their ratio. The user holds every code of the menus, so every item is enabled. Goal: within 150 ms.
//   bench_inicio [rodadas=5]
#include "tests/support/BenchEnv.h"
#include "tests/support/MessageRecorder.h"
#include "core/util/IniFile.h"
#include "core/MenuPrincipal.h"
#include "core/Senha.h"
#include "core/frmLogin.h"
#include "core/frmPrincipal.h"
#include "core/frmUnidadeNegocioAtivacao.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Marks the moments: the login window hidden after its OK, and the first paint of a watched window.
class Relogio : public QObject {
public:
    // Started by main; both marks below are nanoseconds since that start, so they can be
    // subtracted from each other.
    QElapsedTimer t;
    // -1 means not seen yet. Only the first matching event sets a mark, so each measurement needs
    // a new Relogio.
    qint64 loginOk = -1, pintou = -1;
    // While this is null no paint is recorded, which keeps the login window's own painting out of
    // the result.
    QWidget *janela = nullptr;
    // Installed on the application object, so it sees the events of other objects, not just one
    // window's. It only observes: returning false lets each event go on to its receiver.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Another widget being hidden fails the cast, and a login window hidden without
        // FecharComOK set is ignored.
        if (e->type() == QEvent::Hide && loginOk < 0)
            if (auto *l = qobject_cast<TfrmLogin *>(o); l && l->FecharComOK)
                loginOk = t.nsecsElapsed();
        // A paint of any descendant counts as well as one of the window itself. The isWidgetType
        // test must come before the static_cast, because the filter also receives events of
        // objects that are not widgets.
        if (e->type() == QEvent::Paint && pintou < 0 && janela && o->isWidgetType() &&
            (o == janela || janela->isAncestorOf(static_cast<QWidget *>(o))))
            pintou = t.nsecsElapsed();
        return false;
    }
    // Processes events until the watched window has painted (or 10 s have passed).
    void esperaPintura()
    {
        QElapsedTimer limite;
        limite.start();
        // The 5 ms bound makes the loop look at the mark often. The mark is taken inside the
        // filter, so the polling step adds nothing to the measured time.
        while (pintou < 0 && limite.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

using testsupport::mediana;

// Codes of zero or less are skipped. The set merges a code used by several menus or buttons, so it
// yields one operation row.
void codigosDosMenus(const QVector<ItemMenu> &itens, QSet<int> &codigos)
{
    for (const ItemMenu &i : itens)
        if (i.codigo > 0)
            codigos << i.codigo;
}

} // namespace

// Creates a user holding every collected operation code, then in each round logs in and times the
// main window, followed by a plain window. Exits with 0 when the median meets the goal, 2 when it
// does not and 1 when a login fails.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int rodadas = std::max(1, env.arg(1, 5));
    testsupport::MessageRecorder mensagens;

    env.owner.exec(QStringLiteral(
        "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmFantasia) overriding system value values (1, 'Empresa', 'Tessar');"
        "insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) values (1, 'ADMINISTRATIVA');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idFilialAdministrativa) overriding system value"
        "  values (1, 'MATRIZ', 1, 1);"
        "insert into tbgPessoa (idPessoa, nmPessoa, cdCPF) overriding system value values (7, 'Maria Souza', '52998224725');"
        "insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial) values (7, 'maria', '%1', 1);"
        "insert into segVisibilidadeFilial values (7, 1);"
        "insert into segSistema (idSistema, nmSistema) overriding system value values (1, 'Quorvane');"
        "insert into segVevev (idVevev, nmVevev, flExclusao, idSistema) overriding system value values (1, 'TODOS', 0, 1);"
        "insert into segUsuarioVevev values (7, 1)")
                       .arg(GeraMD5(QStringLiteral("Segredo1"))));
    QSet<int> codigos;
    codigosDosMenus(ArvoreMenuPrincipal(), codigos);
    for (const Popup &p : PopupsPrincipal())
        codigosDosMenus(p.itens, codigos);
    for (const BotaoBarra &b : BotoesBarraPrincipal())
        if (b.codigo > 0)
            codigos << b.codigo;
    QStringList valores;
    // Both markers take the same code: 102 becomes (102, 'Operação 102', 1).
    for (int c : codigos)
        valores << QStringLiteral("(%1, 'Operação %1', 1)").arg(c);
    // Every operation is linked to group row 1, which user 7 was given above; that is what grants
    // the codes. At least one code is needed, as an empty values list is not valid SQL.
    env.owner.exec(QStringLiteral("insert into segOperacao (cdOperacao, nmOperacao, idSistema) values %1;"
                                  "insert into segOperacaoVevev (idOperacao, idVevev) select idOperacao, 1 from segOperacao")
                       .arg(valores.join(QLatin1Char(','))));

    const db::ConnectionParams p = env.database.ownerParams();
    const QString servidor = p.host + QLatin1Char(':') + QString::number(p.port);
    // Written before any main window is built, with the same server and database that the start
    // arguments name.
    env.local.Ini->WriteString(QStringLiteral("Conexao.Bench"), QStringLiteral("Servidor"), servidor);
    env.local.Ini->WriteString(QStringLiteral("Conexao.Bench"), QStringLiteral("Database"), p.database);
    env.local.Ini->WriteString(QStringLiteral("Conexao.Bench"), QStringLiteral("Usuario"), p.user);
    env.local.Ini->WriteString(env.local.nmSistema, QStringLiteral("MensagemUltimaVersao"), env.local.Versao);
    TfrmUnidadeNegocioAtivacao::RegistraFilial(1);
    TfrmLogin::EsperaConexaoMs = 0;
    // The unattended login's password comes from the environment, which the start takes it out of.
    const QStringList argumentos{QStringLiteral("Login=maria"), QStringLiteral("Servidor=") + servidor, QStringLiteral("Database=") + p.database,
                                 QStringLiteral("Filial=1")};

    std::vector<double> programa, construcao, simples;
    for (int r = 0; r < rodadas; ++r) {
        Relogio relogio;
        qApp->installEventFilter(&relogio);
        relogio.t.start();
        {
            // Set again in every round, because the previous start has removed it.
            qputenv("QUORVANE_SENHA", "Segredo1");
            TfrmPrincipal principal;
            construcao.push_back(relogio.t.nsecsElapsed() / 1e6);
            // Set before Inicia, so that a paint happening during the start is not missed.
            relogio.janela = &principal;
            // A start that returns true is still rejected if the program has ended or no login
            // window was seen closing with OK, since there would be no starting mark to subtract.
            if (!principal.Inicia(argumentos) || principal.Encerrado() || relogio.loginOk < 0) {
                std::fprintf(stderr, "login failed: %s\n",
                             mensagens.messages.isEmpty() ? "" : qPrintable(mensagens.messages.last().text));
                return 1;
            }
            principal.showMaximized();
            relogio.esperaPintura();
            // Covers whatever Inicia does after the login window hides, plus the showing: marks at
            // 300 ms and 420 ms give 120 ms. The construction before the login is reported
            // separately.
            programa.push_back((relogio.pintou - relogio.loginOk) / 1e6);
            principal.setAttribute(Qt::WA_DontShowOnScreen);
        }
        // Without this the first clock would keep handling every event while the reference is
        // being timed.
        qApp->removeEventFilter(&relogio);

        // The reference: a plain main window with a central area, shown the same way.
        Relogio referencia;
        qApp->installEventFilter(&referencia);
        referencia.t.start();
        {
            QMainWindow plain;
            plain.setCentralWidget(new QMdiArea(&plain));
            referencia.janela = &plain;
            plain.showMaximized();
            referencia.esperaPintura();
            // There is no login here, so the time runs from the clock's start and includes
            // building the plain window.
            simples.push_back(referencia.pintou / 1e6);
        }
        qApp->removeEventFilter(&referencia);
    }
    const double a = mediana(programa), b = mediana(simples);
    std::printf("main window built before the login: median %.1f ms\n", mediana(construcao));
    std::printf("login -> main window shown: median %.1f ms | plain QMainWindow show: median %.1f ms | ratio %.1f"
                " (goal: within 150 ms: %s)\n",
                a, b, a / b, a <= 150 ? "yes" : "NO");
    return a <= 150 ? 0 : 2;
}
