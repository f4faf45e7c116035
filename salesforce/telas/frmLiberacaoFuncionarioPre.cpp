/*
 * Maintains the list of employees released to register pre-contracts, each with a start and an end
 * date. FormShow fills the employee choice and the current list, both limited to branches visible
 * to the logged-in user, and proposes the current month as the period. Including and removing go
 * through the expediente functions, and CarregaLiberados then reads the list again from the
 * database. Each row carries its idLiberacao, which is the key used for removal.
 */
#include "salesforce/telas/frmLiberacaoFuncionarioPre.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmLiberacaoFuncionarioPre);

namespace {
// Gives an invalid QDate for an incomplete entry and for an impossible day such as 31/02/2024. The
// input mask only restricts the characters, so callers have to test isValid().
QDate DataDaLiberacao(const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

// The server's reason after the screen's message, when it gave one.
QString ComMotivo(const QString &texto, const std::exception &e)
{
    // For a refused procedure, the server's message replaces texto completely, and texto is used
    // alone when that message is empty. Other exceptions keep texto and add their what() text
    // after a blank line.
    if (const auto *r = dynamic_cast<const db::ProcedimentoRecusado *>(&e))
        return r->mensagemServidor().isEmpty() ? texto : r->mensagemServidor();
    return texto + QStringLiteral("\r\r") + QString::fromUtf8(e.what());
}
} // namespace

TfrmLiberacaoFuncionarioPre::TfrmLiberacaoFuncionarioPre(QWidget *parent) : TfrmSimples(parent)
{
    // Qt deletes the dialog once it closes, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmLiberacaoFuncionarioPre"),
                                   QStringLiteral("Liberação de Funcionários para o Cadastro de Pré-Contratos"), QSize(640, 480));
    AplicaMetadados(this);
    v->addWidget(new QLabel(QStringLiteral("Funcionários Liberados"), this));
    lsvFuncionarios = ui::NovaListaDeLinhas(this, {QStringLiteral("Funcionário"), QStringLiteral("Dt. Início"), QStringLiteral("Dt. Fim")},
                                            {330, 100, 100});
    lsvFuncionarios->setObjectName(QStringLiteral("lsvFuncionarios"));
    v->addWidget(lsvFuncionarios, 1);
    auto *f = new QFormLayout;
    cbbFuncionario = Nomeado<QComboBox>(this, "cbbFuncionario");
    f->addRow(QStringLiteral("Funcionário"), cbbFuncionario);
    edtInicio = Nomeado<QLineEdit>(this, "edtInicio");
    edtFim = Nomeado<QLineEdit>(this, "edtFim");
    for (QLineEdit *e : {edtInicio, edtFim}) {
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setMaximumWidth(100);
    }
    f->addRow(QStringLiteral("Data Inicio"), edtInicio);
    f->addRow(QStringLiteral("Data Fim"), edtFim);
    v->addLayout(f);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnIncluir"), QStringLiteral("Incluir"), 0, &btnIncluir,
                                      [this] { ExecutaAcao([this] { btnIncluirClick(); }); }},
                                     {QStringLiteral("btnRemover"), QStringLiteral("Remover"), 0, &btnRemover,
                                      [this] { ExecutaAcao([this] { btnRemoverClick(); }); }}}));
}

void TfrmLiberacaoFuncionarioPre::FormShow()
{
    TfrmSimples::FormShow();
    db::Query q;
    // The text joins name and role, so an employee with two different roles appears twice under
    // the same idFuncionario, while identical rows collapse through distinct. C.nmFuncionario is
    // selected as well because a select distinct can only be ordered by columns it returns. The
    // visibility condition is inserted at %1, and the usuario parameter is bound after that.
    q.setSQL(QStringLiteral("select distinct C.idFuncionario, trim(C.nmFuncionario) || ' - ' || trim(C.Cargo) as nome, C.nmFuncionario"
                            "  from dbFolha.vwCarreiraAtiva C where %1 order by C.nmFuncionario, nome")
                 .arg(expediente::FilialVisivel(QStringLiteral("C.idFilial"))));
    q.bind(QStringLiteral("usuario"), Local->idUsuario);
    ui::MontaCbb(QStringLiteral("-- SELECIONE UM FUNCIONÁRIO --"), QStringLiteral("idFuncionario"), QStringLiteral("nome"),
                 cbbFuncionario, &q, true);
    CarregaLiberados();
    // Uses the stored server date when it is valid and asks for it otherwise. The period runs from
    // the first to the last day of that month, for example 01/04/2024 to 30/04/2024.
    const QDate hoje = (Local->dtServidor.isValid() ? Local->dtServidor : Local->DataServidor()).date();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    edtInicio->setText(primeiro.toString(QStringLiteral("dd/MM/yyyy")));
    edtFim->setText(primeiro.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmLiberacaoFuncionarioPre::CarregaLiberados()
{
    db::Query q;
    // exists is used instead of a join on folCarreira so that an employee with several career rows
    // still gives one line per release. One career row in a visible branch is enough. The dates
    // are already text in the layout of the columns.
    q.setSQL(QStringLiteral("select LF.idLiberacao, F.nmFuncionario, to_char(LF.dtInicio, 'DD/MM/YYYY') as dtInicio,"
                            "       to_char(LF.dtFim, 'DD/MM/YYYY') as dtFim"
                            "  from comLiberacaoFuncionarioPreContrato LF"
                            "  join dbFolha.folFuncionario F on LF.idFuncionario = F.idFuncionario"
                            " where exists (select 1 from dbFolha.folCarreira C where C.idFuncionario = F.idFuncionario and %1)"
                            " order by F.nmFuncionario")
                 .arg(expediente::FilialVisivel(QStringLiteral("C.idFilial"))));
    q.bind(QStringLiteral("usuario"), Local->idUsuario);
    q.open();
    lsvFuncionarios->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvFuncionarios, {q.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed(),
                                                         q.fieldByName(QStringLiteral("dtInicio")).asString(),
                                                         q.fieldByName(QStringLiteral("dtFim")).asString()});
        // The release key is kept on column 0 under UserRole; btnRemoverClick reads it from the
        // same place.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idLiberacao")).asInteger());
    }
}

// Checks run in the order employee, start, end, and each failure puts the focus on the field to
// correct before returning. Nothing is written until all of them pass.
void TfrmLiberacaoFuncionarioPre::btnIncluirClick()
{
    const int func = ui::CbbChaveEscolhida(cbbFuncionario);
    if (func <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha um Funcionário"));
        cbbFuncionario->setFocus();
        return;
    }
    const QDate ini = DataDaLiberacao(edtInicio);
    if (!ini.isValid()) {
        Local->MSG_OK(QStringLiteral("Informe a Data Iniclal"));
        edtInicio->setFocus();
        return;
    }
    const QDate fim = DataDaLiberacao(edtFim);
    if (!fim.isValid()) {
        Local->MSG_OK(QStringLiteral("Informe a Data Final"));
        edtFim->setFocus();
        return;
    }
    // Equal dates are accepted, so a release may last a single day.
    if (fim < ini) {
        Local->MSG_OK(QStringLiteral("A data final não pode ser menor que a inicial!"));
        edtFim->setFocus();
        return;
    }
    db::Query q;
    // The max without grouping returns exactly one row even when nothing matches, and coalesce
    // turns its null into 0, so the field can be read without testing for eof. The dates play no
    // part: a release whose period has ended still blocks a new one until it is removed.
    q.setSQL(QStringLiteral("select coalesce(max(idFuncionario), 0) as Existe from comLiberacaoFuncionarioPreContrato"
                            " where idFuncionario = :f"));
    q.bind(QStringLiteral("f"), func);
    q.open();
    if (q.fieldByName(QStringLiteral("Existe")).asInteger() > 0) {
        Local->MSG_OK(QStringLiteral("Este Funcionário Já se Encontra na Lista de Liberados!\rRemova o Registro Anterior para Incluir Novamente."));
        cbbFuncionario->setFocus();
        return;
    }
    try {
        expediente::LiberaFuncionario(func, ini, fim);
        Local->MSG_OK(QStringLiteral("Funcionário Liberado!"));
    } catch (const std::exception &e) {
        Local->MSG_OK(ComMotivo(QStringLiteral("Erro Geral ao Liberar Funcionário"), e), true);
    }
    // Runs after success and after a caught failure alike, so the list shows what the database
    // holds rather than what the screen attempted.
    CarregaLiberados();
}

void TfrmLiberacaoFuncionarioPre::btnRemoverClick()
{
    QTreeWidgetItem *it = lsvFuncionarios->currentItem();
    // Qt can keep a current item that is no longer selected, for instance after Ctrl+click clears
    // it. Testing both avoids removing a row the user does not see highlighted.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Escolha um Funcionário pra Remover da Lista"));
        return;
    }
    try {
        expediente::RemoveLiberacao(it->data(0, Qt::UserRole).toInt());
        Local->MSG_OK(QStringLiteral("Funcionário Removido!"));
    } catch (const std::exception &e) {
        Local->MSG_OK(ComMotivo(QStringLiteral("Erro Geral ao Remover Funcionário"), e), true);
    }
    CarregaLiberados();
}
