/*
 * Common base of the contract report screens: it builds labelled filter fields, fills combos and
 * check lists from SQL, validates typed dates, and opens and shows reports. Derived constructors
 * call the Nova methods, which add to the layouts created here. The Preenche methods write a query
 * with named parameters and pass it to one shared routine that binds the values and fills the
 * combo. Places can be narrowed by the levels chosen above them and by the branches the current
 * user sees. Output goes through Mostra, which uses the preview or a replacement shared by all the
 * screens.
 */
#include "contracts/relatorios/frmImpContratoPai.h"

#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/ServicosPrograma.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/LinhaDoForm.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImpContratoPai::TfrmImpContratoPai(const QString &titulo, QWidget *parent) : TfrmSimples(parent)
{
    // Closing the window deletes the object, so it must be created with new and its pointer not
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    FechaComEsc = true;
    // The order of addLayout fixes the look: the grid of check lists on top, the form rows under
    // it. The layouts must exist before a derived constructor adds a field.
    raiz = new QVBoxLayout(this);
    listas = new QGridLayout;
    raiz->addLayout(listas);
    filtros = new QFormLayout;
    raiz->addLayout(filtros);
}

std::function<void(report::Report &)> &TfrmImpContratoPai::Visualizador()
{
    // One function shared by every screen and returned by reference, so that assigning to the
    // result installs it. It starts empty, which makes Mostra fall back to the preview.
    static std::function<void(report::Report &)> f;
    return f;
}

QComboBox *TfrmImpContratoPai::NovaLista(const char *nome, const QString &rotulo)
{
    auto *c = NaLinhaDoForm<QComboBox>(filtros, rotulo, this, nome);
    c->setMinimumWidth(320);
    return c;
}

QLineEdit *TfrmImpContratoPai::NovaData(const char *nome, const QString &rotulo, const QString &mascara)
{
    auto *e = NaLinhaDoForm<QLineEdit>(filtros, rotulo, this, nome);
    // The part after the semicolon makes the underscore the mark for positions not yet typed.
    // QLineEdit::text() drops those marks but keeps the separators, so an untouched date does not
    // read as an empty string.
    e->setInputMask(mascara + QStringLiteral(";_"));
    e->setMaximumWidth(100);
    return e;
}

QListWidget *TfrmImpContratoPai::NovaCheckList(const char *nome, const QString &titulo, const char *nomeMarca,
                                               QCheckBox **marca, const QString &textoMarca)
{
    auto *g = new QGroupBox(titulo, this);
    auto *v = new QVBoxLayout(g);
    auto *l = Nomeado<QListWidget>(g, nome);
    v->addWidget(l);
    auto *m = new QCheckBox(textoMarca, g);
    m->setObjectName(QString::fromLatin1(nomeMarca));
    // The check box is returned through marca with no action connected: the caller wires it, or
    // uses NovaCheckListComMarca or LigaCascataDeLugares.
    v->addWidget(m);
    *marca = m;
    // The count before adding is the index of the new cell, filled row by row. With two columns,
    // the fourth list has n = 3 and lands in row 1, column 1. This holds as long as each list adds
    // a single item to the grid.
    const int n = listas->count();
    listas->addWidget(g, n / colunasListas, n % colunasListas);
    return l;
}

QListWidget *TfrmImpContratoPai::NovaCheckListComMarca(const char *nome, const QString &titulo, const char *nomeMarca,
                                                       QCheckBox **marca, const QString &textoMarca)
{
    QListWidget *l = NovaCheckList(nome, titulo, nomeMarca, marca, textoMarca);
    // The clicked signal answers to the user only; setting the box from code does not touch the
    // list.
    connect(*marca, &QCheckBox::clicked, this, [l](bool m) { MarcaTodos(l, m); });
    return l;
}

QPushButton *TfrmImpContratoPai::NovoBotao(const char *nome, const QString &texto)
{
    auto *b = Nomeado<QPushButton>(this, nome, texto);
    // Buttons share the row in botoes when the screen has one; otherwise each goes right-aligned
    // under whatever raiz already holds.
    if (botoes)
        botoes->addWidget(b);
    else
        raiz->addWidget(b, 0, Qt::AlignRight);
    return b;
}

QPushButton *TfrmImpContratoPai::NovoBotao(const char *nome, const QString &texto, const std::function<void()> &acao)
{
    QPushButton *b = NovoBotao(nome, texto);
    // The action is copied into the connection, so the caller's function object may go away.
    // Clicks run through ExecutaAcao rather than calling the action directly.
    connect(b, &QPushButton::clicked, this, [this, acao] { ExecutaAcao(acao); });
    return b;
}

void TfrmImpContratoPai::Preenche(QComboBox *cbb, const QString &sql, const QString &chave, const QString &texto,
                                  const QString &todos, const QVariantMap &params)
{
    // chave and texto are column names that the SQL must return, and params must carry a value for
    // each name the SQL uses. The query lives only for this call.
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    ui::MontaCbb(todos, chave, texto, cbb, &q, true);
}

void TfrmImpContratoPai::PreencheRegionais(QComboBox *cbb, const QString &todos)
{
    Preenche(cbb, contratos::SqlRegionais(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"), todos);
}

void TfrmImpContratoPai::PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, int idRegional, int idEmpresa)
{
    // The bound names must match the :reg and :emp of SqlFiliaisAdm; a key of 0 leaves that level
    // open.
    Preenche(cbb, contratos::SqlFiliaisAdm(), QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"),
             todos, {{QStringLiteral("reg"), idRegional}, {QStringLiteral("emp"), idEmpresa}});
}

void TfrmImpContratoPai::PreencheFiliais(QComboBox *cbb, const QString &todos, int idFilialAdm, int idRegional, int idEmpresa)
{
    Preenche(cbb, contratos::SqlFiliais(), QStringLiteral("idFilial"), QStringLiteral("nmFilial"), todos,
             {{QStringLiteral("fa"), idFilialAdm}, {QStringLiteral("reg"), idRegional}, {QStringLiteral("emp"), idEmpresa}});
}

void TfrmImpContratoPai::PreencheUsuarios(QComboBox *cbb, const QString &todos, int idFilialAdm, int idFilial, int idRegional)
{
    Preenche(cbb, contratos::SqlUsuarios(), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"), todos,
             {{QStringLiteral("fa"), idFilialAdm}, {QStringLiteral("fil"), idFilial}, {QStringLiteral("reg"), idRegional}});
}

namespace {

// "Holds a branch the user sees": the branch F itself, or any branch whose column equals the row's key.
QString visivel(const QString &coluna, const QString &chave)
{
    // The exists test keeps one row per item however many of its branches the user sees, where a
    // join would repeat it. With idEmpresa and E.idEmpresa, a company stays if at least one of its
    // branches is visible. Both arguments are spliced into the text, so they must be column names
    // from code, and the caller has to bind :usuario.
    return QStringLiteral(" and exists (select 1 from segVisibilidadeFilial VF join tbgFilial FV on FV.idFilial = VF.idFilial"
                          " where VF.idUsuario = :usuario and FV.%1 = %2)")
        .arg(coluna, chave);
}

QVariantMap valoresDosNiveis(const TfrmImpContratoPai::Niveis &n)
{
    // One set of values serves both level queries; the names must stay equal to those used in
    // condicoesDosNiveis and visivel.
    return {{QStringLiteral("emp"), n.idEmpresa}, {QStringLiteral("reg"), n.idRegional},
            {QStringLiteral("coord"), n.idCoordenador}, {QStringLiteral("fa"), n.idFilialAdm},
            {QStringLiteral("usuario"), Local->idUsuario}};
}

QString condicoesDosNiveis(const QString &alias, bool comFilialAdm)
{
    // Only the column and the parameter name go in, not the key, so the text does not depend on
    // what was chosen; the keys arrive through valoresDosNiveis.
    QString s = db::ConsultaMontada::condicaoChave(alias + QStringLiteral(".idEmpresa"), QStringLiteral("emp")) +
                db::ConsultaMontada::condicaoChave(alias + QStringLiteral(".idRegional"), QStringLiteral("reg")) +
                db::ConsultaMontada::condicaoChave(alias + QStringLiteral(".idCoordenador"), QStringLiteral("coord"));
    // Left out for the list of administrative branches itself, which would otherwise shrink to the
    // one already chosen.
    if (comFilialAdm)
        s += db::ConsultaMontada::condicaoChave(alias + QStringLiteral(".idFilialAdministrativa"), QStringLiteral("fa"));
    return s;
}

} // namespace

void TfrmImpContratoPai::PreencheEmpresas(QComboBox *cbb, const QString &todos, bool soAtivas, bool soVisiveis)
{
    // "where true" lets each optional condition start with " and ", whichever of them are present.
    QString sql = QStringLiteral("select E.idEmpresa, E.nmRazaoSocial from tbgEmpresa E where true");
    if (soAtivas)
        sql += QStringLiteral(" and not E.flDesativado");
    if (soVisiveis)
        sql += visivel(QStringLiteral("idEmpresa"), QStringLiteral("E.idEmpresa"));
    Preenche(cbb, sql + QStringLiteral(" order by E.nmRazaoSocial"), QStringLiteral("idEmpresa"),
             QStringLiteral("nmRazaoSocial"), todos, {{QStringLiteral("usuario"), Local->idUsuario}});
}

void TfrmImpContratoPai::PreencheCoordenacoes(QComboBox *cbb, const QString &todos, bool soVisiveis)
{
    // A coordination is named by its coordinator.
    QString sql = QStringLiteral("select C.idCoordenador, trim(P.nmPessoa) as nmCoordenacao from tbgCoordenador C"
                                 " join vwPessoa P on P.idPessoa = C.idPessoaFisica where true");
    if (soVisiveis)
        sql += visivel(QStringLiteral("idCoordenador"), QStringLiteral("C.idCoordenador"));
    Preenche(cbb, sql + QStringLiteral(" order by nmCoordenacao"), QStringLiteral("idCoordenador"),
             QStringLiteral("nmCoordenacao"), todos, {{QStringLiteral("usuario"), Local->idUsuario}});
}

void TfrmImpContratoPai::PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, const Niveis &n)
{
    // Lists only administrative branches that are not deactivated. The idFilialAdm of n has no
    // effect here, since the condition on it is not asked for.
    QString sql = QStringLiteral("select FA.idFilialAdministrativa, FA.nmFilialAdministrativa from tbgFilialAdministrativa FA"
                                 " where not FA.flDesativada") +
                  condicoesDosNiveis(QStringLiteral("FA"), false);
    if (n.soVisiveis)
        sql += visivel(QStringLiteral("idFilialAdministrativa"), QStringLiteral("FA.idFilialAdministrativa"));
    Preenche(cbb, sql + QStringLiteral(" order by FA.nmFilialAdministrativa"), QStringLiteral("idFilialAdministrativa"),
             QStringLiteral("nmFilialAdministrativa"), todos, valoresDosNiveis(n));
}

void TfrmImpContratoPai::PreencheFiliais(QComboBox *cbb, const QString &todos, const Niveis &n)
{
    // Here all four levels apply, the administrative branch included.
    QString sql = QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F where true") +
                  condicoesDosNiveis(QStringLiteral("F"), true);
    if (n.soVisiveis)
        sql += visivel(QStringLiteral("idFilial"), QStringLiteral("F.idFilial"));
    Preenche(cbb, sql + QStringLiteral(" order by F.nmFilial"), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             todos, valoresDosNiveis(n));
}

void TfrmImpContratoPai::PreencheRegionaisVisiveis(QComboBox *cbb, const QString &todos)
{
    // The view also carries branch columns, so a regional with three visible branches could come
    // back three times; the grouping folds it into one entry.
    Preenche(cbb,
             QStringLiteral("select V.idRegional, V.nmRegional from vwVisibilidadeFilialUsuario V"
                            " where V.idUsuario = :usuario and V.idRegional is not null and V.flRegionalDesativada = 0"
                            " group by V.idRegional, V.nmRegional order by V.nmRegional"),
             QStringLiteral("idRegional"), QStringLiteral("nmRegional"), todos,
             {{QStringLiteral("usuario"), Local->idUsuario}});
}

void TfrmImpContratoPai::PreencheFiliaisAdmVisiveis(QComboBox *cbb, const QString &todos, int idRegional)
{
    // The regional condition belongs to the where clause, so it has to be joined in before the
    // group by.
    Preenche(cbb,
             QStringLiteral("select V.idFilialAdministrativa, V.nmFilialAdministrativa from vwVisibilidadeFilialUsuario V"
                            " where V.idUsuario = :usuario and V.idFilialAdministrativa is not null"
                            " and V.flFilialAdministrativaDesativada = 0") +
                 db::ConsultaMontada::condicaoChave(QStringLiteral("V.idRegional"), QStringLiteral("reg")) +
                 QStringLiteral(" group by V.idFilialAdministrativa, V.nmFilialAdministrativa order by V.nmFilialAdministrativa"),
             QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"), todos,
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("reg"), idRegional}});
}

void TfrmImpContratoPai::PreencheFiliaisVisiveis(QComboBox *cbb, const QString &todos, int idRegional, int idFilialAdm)
{
    Preenche(cbb,
             QStringLiteral("select V.idFilial, V.nmFilial from vwVisibilidadeFilialUsuario V where V.idUsuario = :usuario") +
                 db::ConsultaMontada::condicaoChave(QStringLiteral("V.idRegional"), QStringLiteral("reg")) +
                 db::ConsultaMontada::condicaoChave(QStringLiteral("V.idFilialAdministrativa"), QStringLiteral("fa")) +
                 QStringLiteral(" order by V.nmFilial"),
             QStringLiteral("idFilial"), QStringLiteral("nmFilial"), todos,
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("reg"), idRegional},
              {QStringLiteral("fa"), idFilialAdm}});
}

void TfrmImpContratoPai::PreencheClb(QListWidget *clb, const QString &sql, const QString &chave, const QString &texto,
                                     const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    // Filling the list would emit itemChanged and set off the handlers of LigaCascataDeLugares in
    // the middle of the rebuild. The signals stay blocked until the method returns, so whoever
    // refills a list must also refill those that depend on it.
    const QSignalBlocker b(clb);
    ui::MontaClb(chave, texto, clb, &q, true, true);
}

void TfrmImpContratoPai::MarcaTodos(QListWidget *clb, bool marcado)
{
    ui::MarcaClb(clb, marcado);
}

void TfrmImpContratoPai::LigaCascataDeLugares(QListWidget *regional, QListWidget *filialAdm,
                                              const std::function<void()> &montaFilialAdm,
                                              const std::function<void()> &montaFilial,
                                              std::initializer_list<CaixaDeMarca> caixas)
{
    // A tick in the regional list rebuilds both lower lists, the administrative branches first so
    // that the branches are built against the new list. The second call is needed because a refill
    // through PreencheClb emits no signal.
    connect(regional, &QListWidget::itemChanged, this, [this, montaFilialAdm, montaFilial] {
        ExecutaAcao([&] {
            montaFilialAdm();
            montaFilial();
        });
    });
    connect(filialAdm, &QListWidget::itemChanged, this, [this, montaFilial] { ExecutaAcao(montaFilial); });
    // Each box ticks or clears its own list, then refaz tells how far to rebuild: 2 redoes
    // administrative branches and branches, 1 only the branches, 0 nothing. Each entry is copied
    // into its handler because the initializer list does not outlive this call.
    for (const CaixaDeMarca &c : caixas)
        connect(c.chk, &QCheckBox::clicked, this, [this, c, montaFilialAdm, montaFilial] {
            ExecutaAcao([&] {
                MarcaTodos(c.clb, c.chk->isChecked());
                if (c.refaz == 2)
                    montaFilialAdm();
                if (c.refaz >= 1)
                    montaFilial();
            });
        });
}

bool TfrmImpContratoPai::Data(QLineEdit *edt, const QString &mensagem, QDate &data)
{
    // The output is written before the checks, so its value counts only when the method returns
    // true. "31/02/2024" gives an invalid date and ends in the message, with the focus back on the
    // field.
    data = QDate::fromString(edt->text(), QStringLiteral("dd/MM/yyyy"));
    if (!util::ValidaData(edt->text(), true) || !data.isValid()) {
        Local->MSG_OK(mensagem, true);
        edt->setFocus();
        return false;
    }
    return true;
}

bool TfrmImpContratoPai::TemDigito(const QLineEdit *edt)
{
    // A masked field left blank still returns its separators, so testing for an empty string would
    // not do; one digit counts as filled in.
    for (const QChar c : edt->text())
        if (c.isDigit())
            return true;
    return false;
}

bool TfrmImpContratoPai::DataOpcional(QLineEdit *edt, const QString &mensagem, QDate &data)
{
    data = QDate();
    // A blank field is accepted and leaves a null date, which the caller must read as no filter. A
    // half-typed one such as "12/" has digits, so it goes to Data and is refused.
    return !TemDigito(edt) || Data(edt, mensagem, data);
}

bool TfrmImpContratoPai::Competencia(QLineEdit *edt, const QString &mensagem, QDate &primeiroDia, bool obrigatoria)
{
    primeiroDia = QDate();
    if (!obrigatoria && !TemDigito(edt))
        return true;
    // The month is checked as its first day: "03/2024" becomes "01/03/2024" and yields 1 March
    // 2024.
    const QString texto = QStringLiteral("01/") + edt->text();
    primeiroDia = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!util::ValidaData(texto, true) || !primeiroDia.isValid()) {
        // Unlike Data, a refusal here always leaves a null date. An optional blank field gives
        // null too, but with true, so the return value tells the two apart.
        primeiroDia = QDate();
        Local->MSG_OK(mensagem, true);
        edt->setFocus();
        return false;
    }
    return true;
}

bool TfrmImpContratoPai::DiaMes(QLineEdit *edt, const QString &mensagem, int &dia, int &mes)
{
    // The fixed year is a leap year, so "29/02" is accepted and gives day 29, month 2. dia and mes
    // keep their old values when the text is refused.
    const QString texto = edt->text() + QStringLiteral("/2000");
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!util::ValidaData(texto, true) || !d.isValid()) {
        Local->MSG_OK(mensagem, true);
        edt->setFocus();
        return false;
    }
    dia = d.day();
    mes = d.month();
    return true;
}

void TfrmImpContratoPai::AbreConsulta(db::Query &q, const db::ConsultaMontada &c, const QString &arquivoSQL)
{
    if (arquivoSQL.isEmpty()) {
        c.abre(q);
        return;
    }
    // The steps are done one by one so that the SQL can be saved between binding and opening.
    // clearParams drops values left from an earlier use of q, so it must come before bind.
    q.close();
    q.setSQL(c.sql());
    q.clearParams();
    q.bind(c.valores());
    q.setModoRelatorio(true);
    // Saved with the values already bound and before the open, so the text is on file even if the
    // open fails.
    SalvaDiagnosticoSQL(q, arquivoSQL);
    q.open();
}

QString TfrmImpContratoPai::Hoje()
{
    // The day comes from the server, not from the workstation clock, in the same dd/MM/yyyy form
    // that Data reads back.
    return Local->DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QDate TfrmImpContratoPai::DataGuardada()
{
    // Uses the server time already held in Local and asks the server only when there is none.
    return Local->dtServidor.isValid() ? Local->dtServidor.date() : Local->DataServidor().date();
}

bool TfrmImpContratoPai::CarregaModelo(report::Report &r, const QString &modelo, const QString &dataset, db::Query &q)
{
    if (!Local->CarregaRelatorio(modelo, r))
        return false;
    // The report gets the address of q, so the caller must keep the query alive until the report
    // has been shown. When the template does not load, no dataset is attached.
    r.setDataset(dataset, &q);
    return true;
}

void TfrmImpContratoPai::Mostra(report::Report &r)
{
    // An installed function replaces the preview altogether and receives the report with its
    // datasets and variables set.
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}

TfrmImpContratoPai::Carregando::Carregando(const QString &texto) { Local->MSG_Carregando(texto); }

// Runs on every exit from the scope, an exception included, so the message does not stay on
// screen. A caller may close it earlier, before a preview.
TfrmImpContratoPai::Carregando::~Carregando() { Local->CarregandoFechar(); }
