/*
 * Maintains the agreements between companies and the business: period, waivers, discount,
 * responsible employee, and the branches and job positions they cover. Unlike the described
 * registries, it writes its own query and fills the procedures' parameters itself. Company and
 * employee are held as ids beside read-only edits that merely show their names, so id and text
 * must change together. The branch and position tabs act on the database at once, for the
 * agreement in ChaveID, and reload their list when entered and after each button.
 */
#include "contracts/catalogo/frmCadConvenioEmpresa.h"
#include "contracts/catalogo/CatalogoServico.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/MetadadosTelas.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"
#include "core/frmMontaCheckBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadConvenioEmpresa);

namespace {

// Adds a row with a read-only edit and a picker button, returning the edit and handing the button
// back through the reference. The button's name is the edit's with its first three letters
// replaced: "edtFuncionario" gives "btnFuncionario", so the name passed in needs a three-letter
// prefix. Read-only matters because typed text would not change the id that is saved.
QLineEdit *campoComBotao(QFormLayout *f, QWidget *pai, const QString &rotulo, const QString &nome, QToolButton *&botao)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    botao = new QToolButton(pai);
    botao->setText(QStringLiteral("..."));
    botao->setObjectName(QStringLiteral("btn") + nome.mid(3));
    auto *h = new QHBoxLayout;
    h->addWidget(e, 1);
    h->addWidget(botao);
    f->addRow(rotulo, h);
    return e;
}

// Builds the page shared by the branch and position tabs and hands its widgets back through the
// reference parameters; the caller connects the two buttons. The list's object name comes from the
// visible title, so "Filiais" gives "clbFiliais" and rewording a title renames the list.
QWidget *paginaDeVinculos(QTabWidget *pgc, const QString &nome, const QString &titulo, QListWidget *&lista,
                          QCheckBox *&marcar, QPushButton *&adicionar, QPushButton *&remover)
{
    auto *pagina = new QWidget;
    pagina->setObjectName(nome);
    pgc->addTab(pagina, titulo);
    auto *v = new QVBoxLayout(pagina);
    lista = new QListWidget(pagina);
    lista->setObjectName(QStringLiteral("clb") + titulo);
    v->addWidget(lista, 1);
    auto *h = new QHBoxLayout;
    marcar = new QCheckBox(QStringLiteral("Marcar  / Desmarcar Todos"), pagina);
    adicionar = new QPushButton(QStringLiteral("Adicionar"), pagina);
    remover = new QPushButton(QStringLiteral("Remover"), pagina);
    h->addWidget(marcar);
    h->addStretch(1);
    h->addWidget(adicionar);
    h->addWidget(remover);
    v->addLayout(h);
    // The list is the context object, so the connection ends with it. The link runs one way:
    // ticking items singly does not alter the checkbox, and a reloaded list does not either.
    QObject::connect(marcar, &QCheckBox::clicked, lista, [lista](bool m) {
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
    });
    return pagina;
}

// Turns the edit's text into a timestamp at midnight, or into Null when it holds no valid date.
// "05/03/2024" becomes 5 March 2024 00:00.
QVariant dataDoTexto(const QLineEdit *e)
{
    const QDate d = formatos::lerData(e->text());
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

} // namespace

TfrmCadConvenioEmpresa::TfrmCadConvenioEmpresa(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadConvenioEmpresa"));
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmPessoa"), QStringLiteral("Nome"), 250);
    AdicionaColunaGrade(QStringLiteral("nmRazaoSocial"), QStringLiteral("Razão Social"), 250);
    AdicionaColunaGrade(QStringLiteral("dtInicio"), QStringLiteral("Início"), 80, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("dtFim"), QStringLiteral("Fim"), 80, TDateColumn);
    setWindowTitle(QStringLiteral("Cadastro Convênio Empresa"));
    pgcDados->setTabText(0, QStringLiteral("Dados"));
    // Only table and key are named here; the columns, parameters and SQL come from the overrides
    // below, so a new column has to be added in MontaQry, PreencheParametros and SetFields.
    DefineTabela(QStringLiteral("cntConvenioEmpresa"), QStringLiteral("idConvenioEmpresa"));
    cmbLocalizaPor->addItem(QStringLiteral("Empresa"));

    auto *f = new QFormLayout(tbsPrincipal);
    EdtPessoaJuridica = campoComBotao(f, tbsPrincipal, QStringLiteral("Empresa"), QStringLiteral("EdtPessoaJuridica"),
                                      btnPessoaJuridica);
    edtDtInicio = Nomeado<QLineEdit>(tbsPrincipal, "edtDtInicio");
    // With this mask the text of an untouched edit is "//", not an empty string, so isEmpty cannot
    // tell whether a date was typed.
    edtDtInicio->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Início"), edtDtInicio);
    edtDtFim = Nomeado<QLineEdit>(tbsPrincipal, "edtDtFim");
    edtDtFim->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Fim"), edtDtFim);
    chkZeraCarencia = new QCheckBox(QStringLiteral("Zerar Carência"), tbsPrincipal);
    chkZeraAdesao = new QCheckBox(QStringLiteral("Zerar Adesão"), tbsPrincipal);
    f->addRow(chkZeraCarencia);
    f->addRow(chkZeraAdesao);
    edtFuncionario = campoComBotao(f, tbsPrincipal, QStringLiteral("Funcionário*"), QStringLiteral("edtFuncionario"),
                                   btnFuncionario);
    chkLiberaTodos = new QCheckBox(QStringLiteral("Liberado Para Todas as Filiais e Cargos"), tbsPrincipal);
    f->addRow(chkLiberaTodos);
    edtPrDesconto = Nomeado<TFloatEdt>(tbsPrincipal, "edtPrDesconto");
    f->addRow(QStringLiteral("Valor Desconto %"), edtPrDesconto);

    tsFilial = paginaDeVinculos(pgcDados, QStringLiteral("tsFilial"), QStringLiteral("Filiais"), clbFilial, chkMarcarFilial,
                                btnAddFilial, btnRemoverFilial);
    tsCargo = paginaDeVinculos(pgcDados, QStringLiteral("tsCargo"), QStringLiteral("Cargos"), clbCargo, ChkTodosCargo,
                               btnAddCargo, btnDelCargo);

    SPI.setProcName(QStringLiteral("SPIcntConvenioEmpresa"));
    SPU.setProcName(QStringLiteral("SPUcntConvenioEmpresa"));
    SPD.setProcName(QStringLiteral("SPDcntConvenioEmpresa"));

    connect(btnPessoaJuridica, &QToolButton::clicked, this, &TfrmCadConvenioEmpresa::EdtPessoaJuridicaRightButtonClick);
    connect(btnFuncionario, &QToolButton::clicked, this, &TfrmCadConvenioEmpresa::edtFuncionarioRightButtonClick);
    connect(btnAddFilial, &QPushButton::clicked, this, &TfrmCadConvenioEmpresa::btnAddFilialClick);
    connect(btnRemoverFilial, &QPushButton::clicked, this, &TfrmCadConvenioEmpresa::btnRemoverFilialClick);
    connect(btnAddCargo, &QPushButton::clicked, this, &TfrmCadConvenioEmpresa::btnAddCargoClick);
    connect(btnDelCargo, &QPushButton::clicked, this, &TfrmCadConvenioEmpresa::btnDelCargoClick);
    // The links are read only when their tab is opened, with the ChaveID valid at that moment.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tsFilial)
            MontaFilialConvenio();
        else if (pgcDados->widget(i) == tsCargo)
            MontaCargoConvenio();
    });
}

// Sets the SQL for the whole list or for a search; the flag passed in is ignored. The left joins
// keep an agreement in the list even when its company or employee row is absent, with those names
// Null.
void TfrmCadConvenioEmpresa::MontaQry(bool)
{
    // Every agreement is listed, also right after a save; a search keeps the companies whose name or
    // corporate name starts with the typed text.
    QString sql = QStringLiteral(
        "select PE.idPessoa, CE.idConvenioEmpresa, PE.nmPessoa, PJ.nmRazaoSocial, CE.dtInicio, CE.dtFim,"
        " CE.flZeraCarencia, CE.flZeraAdesao, CE.idFuncionario, F.nmFuncionario, CE.flLiberaTodos, CE.prDesconto"
        " from cntConvenioEmpresa CE left join tbgPessoa PE on PE.idPessoa = CE.idPessoa"
        " left join tbgPessoaJuridica PJ on PJ.idPessoa = CE.idPessoa"
        " left join dbFolha.folFuncionario F on F.idFuncionario = CE.idFuncionario");
    // A search leaves its prefixo binding behind, and the unfiltered SQL has no such placeholder,
    // so the parameters are cleared before either path.
    QRY.clearParams();
    if (GetOp() == TOperacao::l) {
        sql += QStringLiteral(" where PE.nmPessoa ilike :prefixo or PJ.nmRazaoSocial ilike :prefixo");
        QRY.setSQL(sql + QStringLiteral(" order by PJ.nmRazaoSocial, PE.nmPessoa"));
        // The one binding serves both places where :prefixo occurs. The typed text is escaped
        // before the wildcard is added, so a "%" or "_" in it is matched literally: "Casa"
        // searches for "Casa%", in upper or lower case.
        QRY.bind(QStringLiteral("prefixo"), db::EscapaLike(EdtTextoLocaliza->text().trimmed()) + QLatin1Char('%'));
        return;
    }
    QRY.setSQL(sql + QStringLiteral(" order by PJ.nmRazaoSocial, PE.nmPessoa"));
}

// Parameters common to insert and update, added after the caller has placed idConvenioEmpresa.
// Keeping them in one place guarantees that both procedures receive the same values.
void TfrmCadConvenioEmpresa::PreencheParametros(db::StoredProc &sp)
{
    sp.addParam(QStringLiteral("idPessoa"), db::ParamDir::In, idPessoa);
    sp.addParam(QStringLiteral("dtInicio"), db::ParamDir::In, dataDoTexto(edtDtInicio));
    sp.addParam(QStringLiteral("dtFim"), db::ParamDir::In, dataDoTexto(edtDtFim));
    sp.addParam(QStringLiteral("flZeraCarencia"), db::ParamDir::In, chkZeraCarencia->isChecked());
    sp.addParam(QStringLiteral("flZeraAdesao"), db::ParamDir::In, chkZeraAdesao->isChecked());
    // An employee id of 0 means none was chosen and is sent as Null. idPessoa needs no such step,
    // because tbtGravaClick refuses to save without a company.
    sp.addParam(QStringLiteral("idFuncionario"), db::ParamDir::In, idFuncionario > 0 ? QVariant(idFuncionario) : QVariant());
    sp.addParam(QStringLiteral("flLiberaTodos"), db::ParamDir::In, chkLiberaTodos->isChecked());
    sp.addParam(QStringLiteral("prDesconto"), db::ParamDir::In, catalogo::ValorParaSql(edtPrDesconto));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// The key is an output here, since the database assigns it; SetKey reads it back. Clearing first
// matters because the same SPI object serves each save and would otherwise collect its parameters
// twice.
void TfrmCadConvenioEmpresa::SetInsert()
{
    SPI.clearParams();
    SPI.addParam(QStringLiteral("idConvenioEmpresa"), db::ParamDir::Out);
    PreencheParametros(SPI);
}

// Here the key goes in, to tell the procedure which agreement to change.
void TfrmCadConvenioEmpresa::SetUpdate()
{
    SPU.clearParams();
    SPU.addParam(QStringLiteral("idConvenioEmpresa"), db::ParamDir::In, ChaveID);
    PreencheParametros(SPU);
}

void TfrmCadConvenioEmpresa::SetDelete()
{
    SPD.clearParams();
    SPD.addParam(QStringLiteral("idConvenioEmpresa"), db::ParamDir::In, ChaveID);
    SPD.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// Meaningful only after the insert procedure has run, as the value is its output parameter. From
// then on the branch and position tabs work on the new agreement.
void TfrmCadConvenioEmpresa::SetKey() { ChaveID = SPI.param(QStringLiteral("idConvenioEmpresa")).toInt(); }

// Copies the current row into the edits and the two ids. Without a row it returns at once and
// leaves everything as it was, including ChaveID.
void TfrmCadConvenioEmpresa::SetFields()
{
    if (QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idConvenioEmpresa")).asInteger();
    idPessoa = QRY.fieldByName(QStringLiteral("idPessoa")).asInteger();
    // The corporate name is shown, as in CarregaInformacoes, so a loaded company and a freshly
    // picked one read alike.
    EdtPessoaJuridica->setText(QRY.fieldByName(QStringLiteral("nmRazaoSocial")).asString().trimmed());
    // A Null date becomes an empty text; any other is written with two-digit day and month, which
    // the input mask needs: 5 March 2024 gives "05/03/2024".
    const auto data = [this](const char *c) {
        const db::Field f = QRY.fieldByName(QString::fromLatin1(c));
        return f.isNull() ? QString() : f.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    edtDtInicio->setText(data("dtInicio"));
    edtDtFim->setText(data("dtFim"));
    chkZeraCarencia->setChecked(QRY.fieldByName(QStringLiteral("flZeraCarencia")).asBoolean());
    chkZeraAdesao->setChecked(QRY.fieldByName(QStringLiteral("flZeraAdesao")).asBoolean());
    idFuncionario = QRY.fieldByName(QStringLiteral("idFuncionario")).asInteger();
    edtFuncionario->setText(QRY.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed());
    chkLiberaTodos->setChecked(QRY.fieldByName(QStringLiteral("flLiberaTodos")).asBoolean());
    catalogo::MostraValor(edtPrDesconto, QRY.fieldByName(QStringLiteral("prDesconto")));
}

// The company above it is read-only and filled by its picker, so the start date is the first edit
// that takes typing.
void TfrmCadConvenioEmpresa::Foco() { edtDtInicio->setFocus(); }

// The ids are plain members that clearing the edits would not touch. Without this reset a new
// agreement could silently be saved for the company of the record shown before.
void TfrmCadConvenioEmpresa::tbtIncluiClick()
{
    idPessoa = 0;
    idFuncionario = 0;
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
}

// Checks run only while inserting or updating; in other states the call goes straight to the base
// class. The first failure shows its message, moves the focus to the control concerned and ends
// the save, so the base class never sees the incomplete record.
void TfrmCadConvenioEmpresa::tbtGravaClick()
{
    if (GetOp() == TOperacao::i || GetOp() == TOperacao::u) {
        if (idPessoa <= 0) {
            Local->MSG_OK(QStringLiteral("Informe a Pessoa Juridica"));
            btnPessoaJuridica->setFocus();
            return;
        }
        if (!util::ValidaData(edtDtInicio->text(), true)) {
            Local->MSG_OK(QStringLiteral("A data de Inicio digitada é inválida!"), true);
            edtDtInicio->setFocus();
            return;
        }
        if (!util::ValidaData(edtDtFim->text(), true)) {
            Local->MSG_OK(QStringLiteral("A data de adesão digitada é inválida!"), true);
            edtDtFim->setFocus();
            return;
        }
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// Changes the displayed name only; the caller has to set idPessoa itself.
void TfrmCadConvenioEmpresa::CarregaInformacoes(int id)
{
    EdtPessoaJuridica->setText(Local->Volte(QStringLiteral("select nmRazaoSocial from tbgPessoaJuridica where idPessoa = :id"),
                                            QStringLiteral("nmRazaoSocial"), QVariantMap{{QStringLiteral("id"), id}})
                                   .toString()
                                   .trimmed());
}

void TfrmCadConvenioEmpresa::EdtPessoaJuridicaRightButtonClick()
{
    try {
        const int id = AbreSeletor(QStringLiteral("TfrmCadPessoaJuridica"), this, Consulta);
        // No company was chosen, so the earlier id and name both stay.
        if (id <= 0)
            return;
        // The name is looked up before the id is taken over. Should the query throw, idPessoa
        // still belongs to the company shown in the edit.
        CarregaInformacoes(id);
        idPessoa = id;
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao abrir lista de pessoas jurídicas"), true);
    }
}

void TfrmCadConvenioEmpresa::edtFuncionarioRightButtonClick()
{
    auto *frm = new TfrmListaFuncionarioAtivo;
    // A result other than 1 means the choice was not confirmed, and the current employee is kept.
    if (Local->MostraForm(frm, true) != 1)
        return;
    // The employee is the row on which the form's query stands after confirmation; id and name are
    // taken from that same row, so they match.
    idFuncionario = frm->qry.fieldByName(QStringLiteral("idFuncionario")).asInteger();
    edtFuncionario->setText(frm->qry.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed());
}

// Lists the linked branches under the key of the link, idRegistro, not of the branch.
// RemoveVinculos passes exactly these keys to the delete procedure, so swapping in idFilial here
// would delete the wrong links.
void TfrmCadConvenioEmpresa::MontaFilialConvenio()
{
    db::Query q;
    q.setSQL(QStringLiteral("select CF.idRegistro, F.nmFilial from cntConvenioEmpresaFilial CF"
                            " join tbgFilial F on F.idFilial = CF.idFilial where CF.idConvenioEmpresa = :id order by F.nmFilial"));
    q.bind(QStringLiteral("id"), ChaveID);
    ui::MontaClb(QStringLiteral("idRegistro"), QStringLiteral("nmFilial"), clbFilial, &q, true, true);
}

// Same scheme as MontaFilialConvenio. A position shows its usual name, or its formal one when that
// is Null, and "order by 2" sorts by the name actually displayed.
void TfrmCadConvenioEmpresa::MontaCargoConvenio()
{
    db::Query q;
    q.setSQL(QStringLiteral("select CC.idRegistro, coalesce(C.nmUsual, C.nmCargo) as nmUsual from cntConvenioEmpresaCargos CC"
                            " join dbFolha.folCargo C on C.idCargo = CC.idCargo where CC.idConvenioEmpresa = :id"
                            " order by 2"));
    q.bind(QStringLiteral("id"), ChaveID);
    ui::MontaClb(QStringLiteral("idRegistro"), QStringLiteral("nmUsual"), clbCargo, &q, true, true);
}

// Offers a checklist and links the ticked entries to the agreement. The SQL must return columns
// named chave and texto and take the agreement as :id; the procedure must accept the key under the
// name in parametro, plus idConvenioEmpresa and the two outputs. Any result other than 1 leaves
// without writing.
void TfrmCadConvenioEmpresa::AdicionaVinculos(const QString &titulo, const QString &sql, const QString &proc,
                                              const QString &parametro)
{
    auto *frm = new TfrmMontaCheckBox;
    frm->lblTitulo->setText(titulo);
    db::Query q;
    q.setSQL(sql);
    q.bind(QStringLiteral("id"), ChaveID);
    ui::MontaClb(QStringLiteral("chave"), QStringLiteral("texto"), frm->clbLista, &q, true, true);
    if (Local->MostraForm(frm, true) != 1)
        return;
    const QList<int> marcados = ui::MarcadosClb(frm->clbLista);
    db::StoredProc sp(proc);
    // Added without a value because execProcParaCada receives the list meant for it: with branches
    // 3 and 7 ticked, it is given idFilial and the keys 3 and 7.
    sp.addParam(parametro);
    sp.addParam(QStringLiteral("idConvenioEmpresa"), db::ParamDir::In, ChaveID);
    sp.addParam(QStringLiteral("idRegistro"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcParaCada(parametro, marcados);
}

// Offers only active branches not yet linked to this agreement. The agreement is tested in the
// join, not in the where clause, so unlinked branches survive with a Null idRegistro and are the
// ones kept: of branches 1, 2 and 3 with 2 linked, 1 and 3 are offered. A link to another
// agreement does not hide a branch.
void TfrmCadConvenioEmpresa::btnAddFilialClick()
{
    AdicionaVinculos(QStringLiteral("SELECIONE A FILIAL"),
                     QStringLiteral("select F.idFilial as chave, F.nmFilial as texto from tbgFilial F"
                                    " left join cntConvenioEmpresaFilial CF on CF.idFilial = F.idFilial"
                                    " and CF.idConvenioEmpresa = :id"
                                    " where F.idRamoDeAtividade = 1 and not F.flDesativada and CF.idRegistro is null"
                                    " order by F.nmFilial"),
                     QStringLiteral("SPIcntConvenioEmpresaFilial"), QStringLiteral("idFilial"));
    // Runs after a cancelled choice too, which just reads the same links again.
    MontaFilialConvenio();
}

// Uses the same unlinked-only join as the branches, but without a filter on inactive entries.
void TfrmCadConvenioEmpresa::btnAddCargoClick()
{
    AdicionaVinculos(QStringLiteral("SELECIONE OS CARGOS"),
                     QStringLiteral("select C.idCargo as chave, coalesce(C.nmUsual, C.nmCargo) as texto"
                                    " from dbFolha.folCargo C left join cntConvenioEmpresaCargos CC"
                                    " on CC.idCargo = C.idCargo and CC.idConvenioEmpresa = :id"
                                    " where CC.idRegistro is null order by 2"),
                     QStringLiteral("SPIcntConvenioEmpresaCargos"), QStringLiteral("idCargo"));
    MontaCargoConvenio();
}

// Deletes the ticked links after one confirmation for all of them. The keys in the list must be
// idRegistro values, as the two Monta methods put them there.
void TfrmCadConvenioEmpresa::RemoveVinculos(QListWidget *lista, const QString &proc)
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja mesmo remover os Itens Selecionados")) != mrYes)
        return;
    db::StoredProc sp(proc);
    sp.addParam(QStringLiteral("idRegistro"));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcParaCada(QStringLiteral("idRegistro"), ui::MarcadosClb(lista));
}

// The reload also follows a "No" to the question, and rebuilding the list from the database may
// then discard the ticks just made.
void TfrmCadConvenioEmpresa::btnRemoverFilialClick()
{
    RemoveVinculos(clbFilial, QStringLiteral("SPDcntConvenioEmpresaFilial"));
    MontaFilialConvenio();
}

// List and procedure must belong together: both link tables use keys called idRegistro, so a
// mismatched pair would raise no error by name and remove unrelated links.
void TfrmCadConvenioEmpresa::btnDelCargoClick()
{
    RemoveVinculos(clbCargo, QStringLiteral("SPDcntConvenioEmpresaCargos"));
    MontaCargoConvenio();
}
