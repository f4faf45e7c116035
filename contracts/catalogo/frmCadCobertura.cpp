/*
 * Maintains coverages on one tab and their premiums per age band on another. Most coverage fields
 * are described to the base class, but the capital value is not, so it is carried by hand through
 * SetInsert, SetUpdate and SetFields. Premiums do not wait for the save button: adding or removing
 * one calls its procedure at once for the coverage in ChaveID, and the list is then read back from
 * the database. Entering the premium tab resets its edits and loads that list.
 */
#include "contracts/catalogo/frmCadCobertura.h"
#include "contracts/catalogo/CatalogoServico.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadCobertura);

TfrmCadCobertura::TfrmCadCobertura(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadCobertura"));
    AplicaMetadados(this);
    pgcDados->setTabText(0, QStringLiteral("Cobertura"));
    DescreveTabela(QStringLiteral("cntCobertura"), QStringLiteral("idCobertura"), QStringLiteral("SPIcntCobertura"),
                   QStringLiteral("SPUcntCobertura"), QStringLiteral("SPDCntCobertura"));
    edtNmCobertura = CampoTexto(QStringLiteral("nmCobertura"), QStringLiteral("Nome"));
    CampoDescrito(QStringLiteral("nmCobertura")).apara = true;
    CampoDescrito(QStringLiteral("nmCobertura")).obrigatorio = QStringLiteral("Informe o Nome da cobertura.");
    // Type 0 is "no type": the procedures keep it as 0.
    CmbTipoCobertura = CampoLista(QStringLiteral("idTipoCobertura"), QStringLiteral("Tipo de Cobertura"),
                                  QStringLiteral("select idTipoCobertura as chave, trim(nmTipoCobertura) as texto"
                                                 " from cntTipoCobertura order by nmTipoCobertura"),
                                  QStringLiteral("- TIPO DE COBERTURA -"));
    CampoDescrito(QStringLiteral("idTipoCobertura")).nuloSeVazio = false;
    // This edit is created directly instead of through a Campo helper, so the base class knows
    // nothing of it. A new money field built this way needs the same entries in ColunasExtras,
    // SelectDescrito, SetInsert, SetUpdate and SetFields.
    edtVlCapital = Nomeado<TFloatEdt>(tbsPrincipal, "edtVlCapital");
    FormularioDados()->addRow(QStringLiteral("Valor do Capital"), edtVlCapital);
    edtQtdParcelas = CampoInteiro(QStringLiteral("qtdParcelas"), QStringLiteral("Qtd. Parcelas"));
    chbFlPorBeneficiario = CampoMarca(QStringLiteral("flPorBeneficiario"), QStringLiteral("Por Beneficiário"));
    edtQtdBeneficiario = CampoInteiro(QStringLiteral("qtdBeneficiario"), QStringLiteral("Qtd. Beneficiários"));
    edtNmServicoMongeral = CampoTexto(QStringLiteral("nmServicoMongeral"), QStringLiteral("Nome do Serviço da MONGERAL AEGON"));
    CampoDescrito(QStringLiteral("nmServicoMongeral")).apara = true;
    ColunasExtras << QStringLiteral("vlCapital");
    // A coverage without a type (0) is listed too.
    SelectDescrito = QStringLiteral(
        "select C.idCobertura, C.nmCobertura, C.idTipoCobertura, C.vlCapital, C.qtdParcelas, C.flPorBeneficiario,"
        " C.qtdBeneficiario, C.nmServicoMongeral, coalesce(T.nmTipoCobertura, '') as nmTipoCobertura"
        " from cntCobertura C left join cntTipoCobertura T on T.idTipoCobertura = C.idTipoCobertura where 1 = 1");
    // The select already ends in "where 1 = 1", so further conditions can be appended with "and"
    // before this order.
    OrdemDescrita = QStringLiteral("C.nmCobertura");
    LimiteDescrito = 50;
    // Search columns go into the SQL and carry the table alias; grid columns are looked up in the
    // result and use the bare name.
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("C.nmCobertura"));
    AdicionaBuscaPorColuna(QStringLiteral("Tipo de Cobertura"), QStringLiteral("T.nmTipoCobertura"));
    AdicionaColunaGrade(QStringLiteral("nmCobertura"), QStringLiteral("Cobertura"), 400);
    AdicionaColunaGrade(QStringLiteral("nmTipoCobertura"), QStringLiteral("Tipo"), 300);

    // Created without a parent; addTab hands the page over to the tab widget, which then owns it.
    tbsPremio = new QWidget;
    tbsPremio->setObjectName(QStringLiteral("tbsPremio"));
    pgcDados->addTab(tbsPremio, QStringLiteral("Prêmios"));
    auto *v = new QVBoxLayout(tbsPremio);
    auto *f = new QFormLayout;
    edtVlPremio = Nomeado<TFloatEdt>(tbsPremio, "edtVlPremio");
    edtIdadeInicio = Nomeado<QSpinBox>(tbsPremio, "edtIdadeInicio");
    edtIdadeFim = Nomeado<QSpinBox>(tbsPremio, "edtIdadeFim");
    // A QSpinBox stops at 99 by default, which would make an upper bound such as 120 impossible to
    // enter.
    for (QSpinBox *idade : {edtIdadeInicio, edtIdadeFim})
        idade->setRange(0, 150);
    f->addRow(QStringLiteral("Valor Prêmio"), edtVlPremio);
    f->addRow(QStringLiteral("Idade Inicial"), edtIdadeInicio);
    f->addRow(QStringLiteral("Idade Final"), edtIdadeFim);
    v->addLayout(f);
    auto *botoes = new TLinhaDeBotoes(tbsPremio, {{QStringLiteral("BtnAdicionarPremio"), QStringLiteral("Adicionar")},
                                                  {QStringLiteral("BtnRemoverPremio"), QStringLiteral("Remover")}});
    // The buttons are fetched by position, so these indexes must follow the order of the list
    // above.
    BtnAdicionarPremio = (*botoes)[0];
    BtnRemoverPremio = (*botoes)[1];
    botoes->addStretch(1);
    v->addLayout(botoes);
    lsvPremios = ui::ListaSomenteLeitura(tbsPremio, "lsvPremios", {QStringLiteral("Valor"), QStringLiteral("Idade Inicial"), QStringLiteral("Idade Final")});
    v->addWidget(lsvPremios, 1);

    // clicked fires for the user's own clicks but not for setChecked, which is why SetFields calls
    // the handler itself after loading a record.
    connect(chbFlPorBeneficiario, &QCheckBox::clicked, this, &TfrmCadCobertura::chbFlPorBeneficiarioClick);
    // The page is compared by widget rather than by index, so the tabs can be reordered without
    // breaking this.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsPremio)
            tbsPremioShow();
    });
    connect(BtnAdicionarPremio, &QPushButton::clicked, this, &TfrmCadCobertura::BtnAdicionarPremioClick);
    connect(BtnRemoverPremio, &QPushButton::clicked, this, &TfrmCadCobertura::BtnRemoverPremioClick);
}

// The base class prepares the parameters of the described fields first; the two it does not know
// are appended afterwards. idadeLimite is passed without a value, as no field of this screen
// supplies one.
void TfrmCadCobertura::SetInsert()
{
    TfrmCad_SPMestreDetalhe::SetInsert();
    SPI.addParam(QStringLiteral("vlCapital"), db::ParamDir::In, catalogo::ValorParaSql(edtVlCapital));
    SPI.addParam(QStringLiteral("idadeLimite"));
}

// Must append the same two parameters as SetInsert, or the capital value would be saved on one
// path and missing on the other.
void TfrmCadCobertura::SetUpdate()
{
    TfrmCad_SPMestreDetalhe::SetUpdate();
    SPU.addParam(QStringLiteral("vlCapital"), db::ParamDir::In, catalogo::ValorParaSql(edtVlCapital));
    SPU.addParam(QStringLiteral("idadeLimite"));
}

// The capital is shown only when the query stands on a row, but the beneficiary count is brought
// in line with its checkbox in either case.
void TfrmCadCobertura::SetFields()
{
    TfrmCad_SPMestreDetalhe::SetFields();
    if (!QRY.isEmpty() && !QRY.eof())
        catalogo::MostraValor(edtVlCapital, QRY.fieldByName(QStringLiteral("vlCapital")));
    chbFlPorBeneficiarioClick();
}

// Keeps the count at 0 whenever the coverage is not per beneficiary. With a count of 3, unticking
// the box sets 0 and disables the edit; ticking it again enables the edit but does not bring the 3
// back.
void TfrmCadCobertura::chbFlPorBeneficiarioClick()
{
    edtQtdBeneficiario->setEnabled(chbFlPorBeneficiario->isChecked());
    if (!chbFlPorBeneficiario->isChecked())
        edtQtdBeneficiario->setValue(0);
}

void TfrmCadCobertura::tbsPremioShow()
{
    edtVlPremio->setValor(0);
    edtIdadeInicio->setValue(0);
    edtIdadeFim->setValue(0);
    if (!QRY.isEmpty())
        MontaPremios();
}

// Rebuilds the premium list of the coverage in ChaveID, ordered by starting age. It is called
// after each change as well as on entering the tab, so it has to empty the list first or the rows
// would appear twice.
void TfrmCadCobertura::MontaPremios()
{
    lsvPremios->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select idPremioCobertura, vlPremio, idadeInicio, idadeFim from cntPremioCobertura"
                            " where idCobertura = :id order by idadeInicio, idadeFim, vlPremio"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvPremios);
        it->setText(0, catalogo::TextoDoValor(q.fieldByName(QStringLiteral("vlPremio"))));
        it->setText(1, q.fieldByName(QStringLiteral("idadeInicio")).asString());
        it->setText(2, q.fieldByName(QStringLiteral("idadeFim")).asString());
        // The premium's key rides invisibly on the first column; BtnRemoverPremioClick reads it
        // from there to know what to delete.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPremioCobertura")).asInteger());
    }
}

// Inserts a band from the three edits. The ages are sent exactly as typed, without ordering or
// comparing them here, and an empty value edit is sent as Null; judging the band is left to the
// procedure.
void TfrmCadCobertura::BtnAdicionarPremioClick()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja adicionar este Prêmio para a Cobertura?")) != mrYes)
        return;
    try {
        TAcao::Proc(QStringLiteral("SPIcntPremioCobertura"),
                    {{QStringLiteral("idCobertura"), ChaveID},
                     {QStringLiteral("vlPremio"), catalogo::ValorParaSql(edtVlPremio)},
                     {QStringLiteral("idadeInicio"), edtIdadeInicio->value()},
                     {QStringLiteral("idadeFim"), edtIdadeFim->value()},
                     {QStringLiteral("idPremioCobertura"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    } catch (const db::ProcedimentoRecusado &e) {
        // A refusal by the procedure becomes a message, and the typed values stay in the edits for
        // correction. Other exceptions are not caught here and go on to the caller.
        Local->MSG_OK(e.message(), true);
    }
    MontaPremios();
}

void TfrmCadCobertura::BtnRemoverPremioClick()
{
    QTreeWidgetItem *it = ItemAtualOuAviso(lsvPremios, QStringLiteral("Selecione um Prêmio para excluir."));
    // ItemAtualOuAviso has already shown its warning when it returns null, so only the focus is
    // left to set.
    if (!it) {
        lsvPremios->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Dejesa excluir este Prêmio da Cobertura?")) != mrYes)
        return;
    // The item is captured as a pointer, which holds because the list is rebuilt only afterwards:
    // MontaPremios deletes the items, and the pointer must not be used after it. When the removal
    // did not happen, the list is left alone.
    const bool removido = ExecutaAcaoDetalhe([it](TAcao &a) {
        a.proc(QStringLiteral("SPDcntPremioCobertura"),
               {{QStringLiteral("idPremioCobertura"), it->data(0, Qt::UserRole).toInt()},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    if (removido)
        MontaPremios();
}
