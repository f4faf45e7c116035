/*
 * Searches contracts or pre-contract sales and prints the selected one through a
 * TImpressaoContrato member. Montaqry fills the query behind the grid, then each print button goes
 * through imprime, which checks the row, copies it into Impressao, runs the chosen print path and
 * turns exceptions into messages. Visualiza chooses between report and Word printing, while
 * Imprime builds fixed-width text for a matrix printer preview. ImprimeContrato drives the same
 * steps on an unshown instance for callers elsewhere, including the contract e-mail, and learns
 * the outcome from the dialog result. Options have to be set before the search, because they
 * decide which tables it reads.
 */
#include "contracts/impressao/frmImpContrato.h"
#include "contracts/contrato/OperacoesContrato.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "contracts/email/EnvioEmail.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/frmPreviewMatricial.h"
#include "core/net/Armazenamento.h"
#include "core/report/PreviewPdf.h"
#include "core/ui/Avisos.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MessageSink.h"
#include "core/util/Dinheiro.h"
#include "core/util/Validadores.h"

QV_REGISTRA_TELA(TfrmImpContrato);

namespace {

// The contract e-mail's document: the report-template print stored in the cloud.
const bool kGeradorDoContratoInstalado = [] {
    contratos::DefineGeradorContratoPDF([](const QString &cdContrato) {
        OpcoesImpressaoContrato opcoes;
        opcoes.GeraPDF = true;
        TImpressaoContrato saida(TfrmImpContrato::SessaoDoPrograma(), TAvisos::Programa());
        return TfrmImpContrato::ImprimeContrato(cdContrato, opcoes, &saida, true) ? saida.ObjetoNaNuvem : QString();
    });
    return true;
}();

// Both return exactly n characters, so the columns of the text print line up. direita pads on the
// right and esquerda on the left: "AB" with n = 5 becomes "AB   " or "   AB". Longer text is cut
// at n by either one, so "ABCDEF" becomes "ABCDE".
QString direita(const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }
QString esquerda(const QString &s, int n) { return s.rightJustified(n, QLatin1Char(' '), true); }

// A boolean column expression rather than a whole query. It refers to F.idFilial, so a select that
// embeds it must have tbgFilial under the alias F.
const char *const kRegraSolvina =
    "exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio R on R.idRegraNegocio = FR.idRegraNegocio"
    " where FR.idFilial = F.idFilial and R.nmRegraNegocio = 'UsarEmpresaSolvina')";

} // namespace

const TSessaoUsuario &TfrmImpContrato::SessaoDoPrograma()
{
    static const TSessaoUsuario semSessao;
    return Local ? *Local : semSessao;
}

// The lambdas test Local when they run, not when they are built, so they follow the session as it
// is at print time. Without a session the SQL text is not saved and the upload reports false.
ServicosImpressao TfrmImpContrato::ServicosDoPrograma()
{
    ServicosImpressao s;
    s.guardaSql = [](db::Query &q, const QString &nome) {
        if (Local)
            Local->SalvaTextoSQL(&q, nome);
    };
    s.enviaParaNuvem = [](const QString &arquivo, const QString &objeto) {
        if (!Local)
            return false;
        net::TArmazenamento nuvem = Local->Armazenamento();
        return nuvem.AWS_S3_EnviarArquivo(nuvem.AWS_S3_Bucket(), arquivo, objeto);
    };
    return s;
}

// Opcoes is a reference to Impressao.Opcoes, so an option written through either name is seen by
// both the search and the print. That is why Impressao must stay declared before Opcoes in the
// class.
TfrmImpContrato::TfrmImpContrato(QWidget *parent)
    : TfrmSimples(parent), Impressao(SessaoDoPrograma(), TAvisos::Programa(), ServicosDoPrograma())
{
    setObjectName(QStringLiteral("frmImpContrato"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Impressão de Contrato"));
    Impressao.janela = this;
    // A print with external PDFs is first written to Visualizacao.pdf in the job's own folder, and
    // that file is shown. Otherwise the report previews itself and no file is written here.
    Impressao.visualizar = [this](TImpressaoContrato &i) {
        if (!i.TemPdfsExternos()) {
            i.frxReport.preview(this);
            return;
        }
        const QString pdf = i.GeraPdfDoDocumento(QDir(i.PastaDoTrabalho()).filePath(QStringLiteral("Visualizacao.pdf")), true);
        report::visualizaPdf(pdf, windowTitle(), this);
    };
    auto *lay = new QVBoxLayout(this);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar por"), this));
    cmbLocalizaPor = new QComboBox(this);
    // Montaqry tests these entries by index, from 0 for Contrato to 5 for Contrato Antigo.
    // Reordering them changes which column is searched.
    cmbLocalizaPor->addItems({QStringLiteral("Contrato"), QStringLiteral("Nome"), QStringLiteral("Nome Social"), QStringLiteral("CPF"),
                              QStringLiteral("CNPJ"), QStringLiteral("Contrato Antigo")});
    busca->addWidget(cmbLocalizaPor);
    edtLocaliza = new QLineEdit(this);
    busca->addWidget(edtLocaliza, 1);
    rdbSomenteAssociados = new QRadioButton(QStringLiteral("&Somente Associados"), this);
    rdbSomenteAssociados->setChecked(true);
    rdbAssociadosEDependentes = new QRadioButton(QStringLiteral("&Associados e Dependentes"), this);
    busca->addWidget(rdbSomenteAssociados);
    busca->addWidget(rdbAssociadosEDependentes);
    lay->addLayout(busca);
    dbg = new DataGrid(this);
    dbg->setDataSet(&qry);
    lay->addWidget(dbg, 1);
    auto *botoes = new QHBoxLayout;
    btnImprime = new QPushButton(QStringLiteral("&Imprime"), this);
    btnVisualiza = new QPushButton(QStringLiteral("Visualiza"), this);
    btnVisualizaNOVO = new QPushButton(QStringLiteral("Visualiza NOVO"), this);
    for (QPushButton *b : {btnImprime, btnVisualiza, btnVisualizaNOVO}) {
        // A dialog passes Enter to an auto-default button, so without this the Enter that starts a
        // search could also press a print button.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    lay->addLayout(botoes);
    resize(900, 480);

    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { ExecutaAcao([this] { Montaqry(); }); });
    connect(btnVisualiza, &QPushButton::clicked, this, [this] { btnVisualizaClick(); });
    connect(btnVisualizaNOVO, &QPushButton::clicked, this, [this] { btnVisualizaNOVOClick(); });
    connect(btnImprime, &QPushButton::clicked, this, [this] { btnImprimeClick(); });
    // The test makes a double click on an empty grid do nothing, instead of bringing up the
    // message from confere about locating a contract first.
    connect(dbg, &QAbstractItemView::doubleClicked, this, [this] {
        if (qry.active() && !qry.isEmpty())
            btnVisualizaClick();
    });
}

TfrmImpContrato::~TfrmImpContrato() = default;

// Permissions are read on each show. ImprimeContrato never shows its instance, so it has to set
// flPermissaoImpressaoSemHistorico itself.
void TfrmImpContrato::FormShow()
{
    TfrmSimples::FormShow();
    btnVisualizaNOVO->setVisible(Local && Local->Permissoes.contains(QString::number(op::ImprimirContrato)));
    flPermissaoImpressaoSemHistorico = Local && Local->Permissoes.contains(QString::number(op::ImprimirContratoSemHistorico));
    edtLocaliza->setFocus();
}

// Escape closes the screen only if the base class has left Key unchanged; zeroing it tells the
// caller that the key was used.
void TfrmImpContrato::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

// Builds the search from the option, the chosen kind and the text, then refills the grid. Both
// branches must return idContrato, cdCPF, cdContrato and flUsarEmpresaSolvina, which preparaLinha
// reads, besides the columns shown in the grid.
void TfrmImpContrato::Montaqry()
{
    const int tipo = cmbLocalizaPor->currentIndex();
    const QString texto = edtLocaliza->text().trimmed();
    const bool dependentes = rdbAssociadosEDependentes->isChecked();
    qry.close();
    QString sql;
    if (Opcoes.flPreContrato) {
        // Sales not deleted; the kinds without a column of their own list every sale.
        auto parte = [&](bool dep) {
            // The arg call with nine strings fills %1 to %9 in one pass, with %7 used twice, and
            // leaves %10 for the filter added at the end. The constant and null columns stand
            // where a sale has no such value, so the grid finds its field names in both branches.
            QString s = QStringLiteral(
                "select 0 as idContrato, 0 as idPessoa, C.cdContrato, C.nmCliente as Titular, %1 as nmPessoa, '%2' as Tipo,"
                " %3 as TipoDePessoa, %4 as flUsarEmpresaSolvina, %5 as cdTelefones, C.dsEndereco as nmLogradouro,"
                " C.nnNumero as nnEnderecoReside, C.dsComplemento as dsComplementoReside, C.dsPontoRef as dsPontoReferenciaReside,"
                " C.nmBairro, C.nmCidade, null::varchar as sgEstado, %6 as dtNascimento, F.nmFilial, C.idFilial,"
                " null::integer as idStatus, null::timestamp as dtNovaAdesao, null::integer as QtdVencidas, %7 as cdCPF,"
                " %7 as cdCPFdaPessoa, null::integer as idStatusAdimplenciaComercial, %8 as flPessoaFisica"
                " from comVenda C %9 join tbgFilial F on F.idFilial = C.idFilial where not C.flExcluida %10")
                .arg(dep ? QStringLiteral("D.nmDependente") : QStringLiteral("C.nmCliente"),
                     dep ? QStringLiteral("Dependente") : QStringLiteral("Titular"),
                     dep ? QStringLiteral("'Pes. Física'")
                         : QStringLiteral("case when C.flPessoaFisica then 'Pes. Física' else 'Pes. Jurídica' end"),
                     QString::fromLatin1(kRegraSolvina), dep ? QStringLiteral("D.cdTelefones") : QStringLiteral("C.cdTelefones"),
                     dep ? QStringLiteral("D.dtNascimento") : QStringLiteral("C.dtNascimento"),
                     dep ? QStringLiteral("D.cdCPF") : QStringLiteral("C.cdCPF"),
                     dep ? QStringLiteral("true") : QStringLiteral("C.flPessoaFisica"),
                     dep ? QStringLiteral("join comDependenteVenda D on D.idVenda = C.idVenda and not D.flExcluido") : QString());
            QString filtro;
            // The contract code and CPF must match exactly, while a name matches from its start:
            // "Mar" finds "Maria". For dependants the name and CPF tested are their own, not the
            // holder's.
            if (tipo == 0) filtro = QStringLiteral(" and C.cdContrato::text = :texto");
            else if (tipo == 1) filtro = dep ? QStringLiteral(" and D.nmDependente ilike :texto || '%'") : QStringLiteral(" and C.nmCliente ilike :texto || '%'");
            else if (tipo == 3) filtro = dep ? QStringLiteral(" and D.cdCPF = :texto") : QStringLiteral(" and C.cdCPF = :texto");
            return s.arg(filtro);
        };
        sql = parte(false);
        // Both halves come from the same lambda, which keeps their columns equal in number and
        // order as UNION requires. UNION also drops identical rows.
        if (dependentes)
            sql += QStringLiteral(" union ") + parte(true);
        sql += QStringLiteral(" order by nmPessoa");
    } else {
        // Contracts by their holder (and their dependants when asked).
        QString filtro;
        // Indexes 0 and 5 share one filter. The names go through fnSemAcento on both sides so that
        // they are compared in the same form, and the coalesce turns a missing social name into
        // empty text.
        switch (tipo) {
        case 0: case 5: filtro = QStringLiteral("C.cdContrato::text = :texto"); break;
        case 1: filtro = QStringLiteral("fnSemAcento(P.nmPessoa) ilike fnSemAcento(:texto) || '%'"); break;
        case 2: filtro = QStringLiteral("fnSemAcento(coalesce(P.dsNomeSocial, '')) ilike fnSemAcento(:texto) || '%'"); break;
        case 3: filtro = QStringLiteral("P.cdCPF = :texto"); break;
        default: filtro = QStringLiteral("P.cdCNPJ = :texto"); break;
        }
        // T is the holder and P the person listed. For a holder row they are the same person; for
        // a dependant row P comes from cntDependente. Filters test P, so a dependant is found by
        // their own name, while cdCPF still carries the holder's number. The left join keeps
        // contracts without an address.
        auto parte = [&](bool dep) {
            return QStringLiteral(
                "select C.idContrato, P.idPessoa, C.cdContrato, T.nmPessoa as Titular, P.nmPessoa, '%1' as Tipo,"
                " coalesce(T.cdCPF, T.cdCNPJ) as cdCPF, coalesce(P.cdCPF, P.cdCNPJ) as cdCPFdaPessoa, P.cdTelefones,"
                " E.nmLogradouro, C.nnEnderecoReside, C.dsComplementoReside, E.nmBairro, E.nmCidade, E.sgEstado, F.nmFilial,"
                " %2 as flUsarEmpresaSolvina"
                " from cntContrato C join vwPessoa T on T.idPessoa = C.idPessoa %3"
                " join tbgFilial F on F.idFilial = C.idFilial left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
                " where %4")
                .arg(dep ? QStringLiteral("Dependente") : QStringLiteral("Titular"), QString::fromLatin1(kRegraSolvina),
                     dep ? QStringLiteral("join cntDependente D on D.idContrato = C.idContrato join vwPessoa P on P.idPessoa = D.idPessoa")
                         : QStringLiteral("join vwPessoa P on P.idPessoa = C.idPessoa"),
                     filtro);
        };
        sql = parte(false);
        if (dependentes)
            sql += QStringLiteral(" union ") + parte(true);
        // Order and limit apply to the whole union: at most 500 rows, holders and dependants
        // counted together.
        sql += QStringLiteral(" order by nmPessoa limit 500");
    }
    qry.setSQL(sql);
    qry.bind(QStringLiteral("texto"), texto);
    if (Local)
        Local->SalvaTextoSQL(&qry, QStringLiteral("ImpContrato_LocalizaContrato.sql"));
    qry.open();
    // The columns are added again after each successful search, so the old ones must go first or
    // they would be doubled.
    dbg->clearColumns();
    if (qry.isEmpty()) {
        dbg->refresh();
        MessageSink::current()->show(MessageSink::Kind::Info, windowTitle(), QStringLiteral("Nenhum Contrato foi localizado!"));
        // An instance driven by ImprimeContrato is not visible, so its search box is left alone.
        if (isVisible()) {
            edtLocaliza->clear();
            edtLocaliza->setFocus();
        }
        return;
    }
    const struct { const char *campo, *titulo; int largura; } colunas[] = {
        {"cdContrato", "Contrato", 50}, {"nmPessoa", "Nome", 200}, {"Tipo", "Tipo", 80}, {"cdCPFdaPessoa", "CPF da Pessoa", 80},
        {"cdTelefones", "Telefone", 80}, {"nmLogradouro", "Endereço", 180}, {"nnEnderecoReside", "Nº", 30},
        {"dsComplementoReside", "Complemento", 200}, {"nmBairro", "Bairro", 130}, {"nmCidade", "Cidade", 130},
        {"sgEstado", "Estado", 40}, {"nmFilial", "Filial", 130}, {"cdCPF", "CPF do Titular", 80}};
    // Titles contain accented letters and are read as UTF-8; the field names are plain ASCII.
    for (const auto &c : colunas)
        dbg->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    dbg->refresh();
    // ImprimeContrato turns FocalizaLista off, since its instance has no business taking the
    // focus.
    if (FocalizaLista)
        dbg->setFocus();
}

bool TfrmImpContrato::TemHistoricoImpressao()
{
    // A contract that came from a sale with a back-office request prints here only after a "printed"
    // history dated at or after that request was attended.
    db::Query q;
    // Qtd looks only at the newest sale that is not deleted and has a request, through
    // max(idVenda), so a history that satisfied an older sale's request does not count by itself.
    // QtdVenda counts all such sales.
    q.setSQL(QStringLiteral(R"SQL(
select (select count(*) from cntHistoricoContrato H
          join comVenda V on V.cdContrato = H.cdContrato
          join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao and H.dtHistorico >= S.dtAtendida
         where H.idTipoHistorico = 7 and H.cdContrato = :cd
           and V.idVenda = (select max(idVenda) from comVenda where cdContrato = :cd and not flExcluida and idSolicitacao is not null)) as Qtd,
       (select count(*) from comVenda where cdContrato = :cd and not flExcluida and idSolicitacao is not null) as QtdVenda)SQL"));
    // The code is compared as a number; text that is not a number would become 0.
    q.bind(QStringLiteral("cd"), qry.fieldByName(QStringLiteral("cdContrato")).asString().trimmed().toInt());
    q.open();
    const int qtd = q.fieldByName(QStringLiteral("Qtd")).asInteger();
    const int qtdVenda = q.fieldByName(QStringLiteral("QtdVenda")).asInteger();
    // Qtd 2 allows the print. Qtd 0 with QtdVenda 0 allows it too, as there was no request to wait
    // for. Qtd 0 with QtdVenda 1 refuses it.
    return qtd > 0 || (qtd == 0 && qtdVenda <= 0);
}

// Any one of the three is enough. The permission comes first, so a user who holds it causes no
// history query.
bool TfrmImpContrato::ImpressaoPermitida()
{
    return flPermissaoImpressaoSemHistorico || TemHistoricoImpressao() || Opcoes.flSolicitacaoUsuario;
}

bool TfrmImpContrato::confere()
{
    // Comes first because the history check reads cdContrato from the query's current row, which
    // has to be the one selected in the grid.
    dbg->syncCurrentRow();
    if (!qry.active() || qry.isEmpty()) {
        MessageSink::current()->show(MessageSink::Kind::Info, windowTitle(), QStringLiteral("Você deve primeiro localizar um contrato!"));
        return false;
    }
    if (!ImpressaoPermitida()) {
        MessageSink::current()->show(MessageSink::Kind::Info, windowTitle(),
                                     QStringLiteral("Contrato sem histórico de Impressão, gentileza verificar o pré-Contrato do Mesmo."));
        return false;
    }
    return true;
}

// Hands the current row to the print job, so it must run before any print path. For a pre-contract
// idContrato is 0, since the search selects that constant, and the sale is known by
// cdContratoBusca.
void TfrmImpContrato::preparaLinha()
{
    Impressao.idContrato = qry.fieldByName(QStringLiteral("idContrato")).asInteger();
    Impressao.cdCPF = qry.fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
    Impressao.flUsarEmpresaSolvina = qry.fieldByName(QStringLiteral("flUsarEmpresaSolvina")).asBoolean();
    Impressao.cdContratoBusca = qry.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    if (Opcoes.cdContrato.isEmpty())
        Opcoes.cdContrato = Impressao.cdContratoBusca;
}

// Common frame of every print: check the row, open the wait box if aguarde has text, prepare the
// row, run caminho. With confereRegra false the history rule is skipped, but a located row is
// still needed, and its absence ends the call without a message.
void TfrmImpContrato::imprime(const std::function<void()> &caminho, const QString &aguarde, bool confereRegra)
{
    dbg->syncCurrentRow();
    if (confereRegra ? !confere() : (!qry.active() || qry.isEmpty()))
        return;
    MessageSink *sink = MessageSink::current();
    if (!aguarde.isEmpty())
        sink->loading(aguarde);
    try {
        preparaLinha();
        caminho();
        if (!aguarde.isEmpty())
            sink->loadingClosed();
        // Reached only when caminho did not throw. setResult does not close the dialog; it leaves
        // the outcome for ImprimeContrato to read.
        setResult(QDialog::Accepted);
    } catch (const ImpressaoInterrompida &e) {
        if (!aguarde.isEmpty())
            sink->loadingClosed();
        sink->show(MessageSink::Kind::Error, windowTitle(), e.mensagem);
    } catch (const std::exception &e) {
        if (!aguarde.isEmpty())
            sink->loadingClosed();
        sink->show(MessageSink::Kind::Error, windowTitle(), QString::fromUtf8(e.what()));
    }
}

// Uses the Word path only when every service of the contract is marked flImpressaoWord. With 3
// services and 3 marked it prints by Word; with 2 of 3 marked, or with no service at all, it uses
// the report. Pre-contracts leave before the count, as they have no contract id to count by.
void TfrmImpContrato::btnVisualizaClick()
{
    imprime([this] {
        if (Opcoes.flPreContrato)
            return Impressao.ImprimePreContratoNovo();
        db::Query q;
        q.setSQL(QStringLiteral("select count(*) as qt, count(*) filter (where S.flImpressaoWord) as qtWord"
                                " from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                                " where SC.idContrato = :id"));
        q.bind(QStringLiteral("id"), Impressao.idContrato);
        q.open();
        const int todos = q.fieldByName(QStringLiteral("qt")).asInteger(), word = q.fieldByName(QStringLiteral("qtWord")).asInteger();
        if (todos > 0 && todos == word)
            Impressao.ImprimeContratoNovo_WORD();
        else
            Impressao.ImprimeContratoNovo();
    }, QStringLiteral("Gerando Contrato...\rAguarde..."));
}

// Goes straight to the Word path for a contract, without looking at how its services are marked.
void TfrmImpContrato::btnVisualizaNOVOClick()
{
    imprime([this] {
        if (Opcoes.flPreContrato)
            Impressao.ImprimePreContratoNovo();
        else
            Impressao.ImprimeContratoNovo_WORD();
    }, QStringLiteral("Gerando contrato...\rAguarde..."));
}

// The empty text means no wait box is opened around the matrix preview.
void TfrmImpContrato::btnImprimeClick()
{
    imprime([this] { ImprimeContratoTexto(); }, QString());
}

// Reads qryContrato after MontaContrato: the heading comes from the first row, each row then gives
// one beneficiary line, and the amounts come from the last row. Later blocks depend on where the
// earlier ones left the cursor.
void TfrmImpContrato::ImprimeContratoTexto()
{
    TfrmPreviewMatricial prev(this);
    Impressao.MontaContrato(false);
    db::Query &c = Impressao.qryContrato;
    auto t = [&](const char *campo) { return c.fieldByName(QString::fromLatin1(campo)).asString().trimmed(); };
    // A null date prints as nothing, a value that is already text is printed as it came, and
    // anything else is formatted as day, month and year.
    auto data = [&](const char *campo) {
        const QVariant v = c.fieldByName(QString::fromLatin1(campo)).value();
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    c.first();
    // Despite its name, the list takes one entry per printed line here; a separate marker entry at
    // the end closes the page.
    QStringList &p = prev.Paginas;
    // Prefers the server's clock; the machine's own is used only when there is no session.
    const QDateTime agora = Local ? Local->DataServidor() : QDateTime::currentDateTime();
    p << QString() << QString() << QString();
    // The date pattern with its two leading spaces is exactly 18 characters long, so the width
    // given to esquerda cuts nothing off.
    p << direita(QStringLiteral("  CNPJ: ") + t("cdCNPJFilial"), 24) + QStringLiteral("CIDADE: ") + c.fieldByName(QStringLiteral("nmCidadeFilial")).asString() +
             QStringLiteral(" - ") + t("sgEstadoFilial") + esquerda(agora.toString(QStringLiteral("  dd/MM/yyyy hh:mm")), 18);
    p << direita(QStringLiteral("  END.: ") + c.fieldByName(QStringLiteral("dsEnderecoFilial")).asString() + QStringLiteral(" - ") +
                     c.fieldByName(QStringLiteral("nmBairroFilial")).asString() + QStringLiteral(" - FONE: ") + t("cdTelefoneFilial"), 80);
    p << QString();
    const QString apelido = c.fieldByName(QStringLiteral("dsApelido")).asString();
    p << (apelido.isEmpty() ? direita(QStringLiteral("  CONTRATANTE: ") + t("nmAssociado"), 59)
                            : direita(QStringLiteral("  CONTRATANTE: ") + c.fieldByName(QStringLiteral("nmAssociado")).asString() +
                                          QStringLiteral(" (") + apelido + QLatin1Char(')'), 59)) +
             QStringLiteral(" CONTRATO: ") + direita(t("cdContrato"), 8);
    p << direita(QStringLiteral("  CPF: ") + t("cdCPF"), 20) + QStringLiteral(" RG: ") + direita(t("cdRG"), 18) + QStringLiteral(" D.N:") +
             esquerda(data("dtNascimento"), 10) + QStringLiteral("   ADESÃO:") + data("dtAdesao");
    p << direita(QStringLiteral("  PROFISSÃO: ") + t("nmProfissao"), 39);
    p << direita(QStringLiteral("  ENDEREÇO: ") + t("dsEndereco"), 80);
    p << direita(QStringLiteral("  BAIRRO: ") + t("nmBairro"), 40) + direita(QStringLiteral(" CIDADE: ") + t("nmCidade"), 34);
    p << direita(QStringLiteral("  COMPLEMENTO: ") + t("dsComplemento"), 68);
    p << direita(QStringLiteral("  TELEFONE: ") + t("cdTelefones"), 39) + QStringLiteral("  PLANO: ") + direita(t("dsServicos"), 31);
    p << QString();
    p << QStringLiteral("  ORDEM       BENEFICIÁRIOS                        PARENTESCO       CARÊNCIA ");
    int linhas = 0;
    for (c.first(); !c.eof(); c.next()) {
        // The widths 5, 2, 44, 17 and 12 add up to 80 columns. Changing one shifts the columns
        // against the heading line above.
        p << esquerda(t("sqDependente"), 5) + QStringLiteral("  ") + direita(t("nmDependente"), 44) + direita(t("dsParentesco"), 17) +
                 direita(data("dtCarencia"), 12);
        ++linhas;
    }
    // Fills the beneficiary block up to 14 lines so that the amounts start at a fixed height: 3
    // beneficiaries get 11 blank lines. With more than 14 nothing is added and the amounts move
    // down.
    for (; linhas < 14; ++linhas)
        p << QString();
    // The loop ran past the end, so the cursor has to return to a row before the amounts are read.
    c.last();
    auto valor = [&](const char *rotulo, const char *campo) {
        const util::Dinheiro v = util::Dinheiro::deVariant(c.fieldByName(QString::fromLatin1(campo)).value());
        QString ext = util::valorPorExtenso(v);
        // An empty text has no first character to change.
        if (!ext.isEmpty())
            ext[0] = ext[0].toUpper();
        p << QString::fromUtf8(rotulo) + v.formatado() + QStringLiteral(" (") + ext + QLatin1Char(')');
    };
    valor("  CREDITO: R$ ", "vlCredito");
    valor("  ADESAO: R$ ", "vlAdesao");
    valor("  MENSALIDADE: R$ ", "vlMensalidade");
    p << matricial::kQuebraDePagina;
    prev.TituloDaImpressao = QStringLiteral("Impressão de Contrato");
    prev.Imprimir();
    // Leaves the searched text selected, so typing the next contract replaces it.
    edtLocaliza->setFocus();
    edtLocaliza->selectAll();
}

// Fills in an unshown screen and runs its normal search and print. An unknown contract returns
// false with saida untouched, after Montaqry has shown its message.
bool TfrmImpContrato::ImprimeContrato(const QString &cdContrato, const OpcoesImpressaoContrato &opcoes, TImpressaoContrato *saida,
                                      bool soModelos)
{
    TfrmImpContrato tela;
    tela.setWindowModality(Qt::NonModal);
    tela.FocalizaLista = false;
    // Copies the caller's options into Impressao, since Opcoes is a reference. This must come
    // before Montaqry, which reads flPreContrato, and before the next line, which replaces any
    // cdContrato the caller had set.
    tela.Opcoes = opcoes;
    tela.Opcoes.cdContrato = cdContrato;
    tela.flPermissaoImpressaoSemHistorico = Local && Local->Permissoes.contains(QString::number(op::ImprimirContratoSemHistorico));
    // Index 0 searches by exact contract code. The radio button keeps its default, so only holder
    // rows are returned.
    tela.cmbLocalizaPor->setCurrentIndex(0);
    tela.edtLocaliza->setText(cdContrato);
    tela.Montaqry();
    if (tela.qry.isEmpty())
        return false;
    // Starts from failure; only a print that ends without an exception changes it to Accepted, and
    // the last line returns that.
    tela.setResult(QDialog::Rejected);
    if (soModelos)
        tela.imprime([&tela] { tela.Impressao.ImprimeContratoNovo(); }, QString(), false);
    else
        tela.btnVisualizaClick();
    // The results are copied out because tela and its Impressao are destroyed on return. This
    // happens after a failed print too, so the caller should go by the returned value.
    if (saida) {
        saida->nmANEXO = tela.Impressao.nmANEXO.trimmed();
        saida->nmCONTRATO = tela.Impressao.nmCONTRATO.trimmed();
        saida->nmArquivoNoDisco = tela.Impressao.nmArquivoNoDisco.trimmed();
        saida->UltimoPdf = tela.Impressao.UltimoPdf;
        saida->ObjetoNaNuvem = tela.Impressao.ObjetoNaNuvem;
    }
    return tela.result() == QDialog::Accepted;
}
