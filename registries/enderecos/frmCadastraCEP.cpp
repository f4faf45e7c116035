/*
 * Dialog that gives a CEP to the street in idLogradouro, which the caller sets before showing it.
 * FormShow loads the street from the database and then asks the postal-code service for matching
 * addresses, since the search needs the name, city and state just read. Picking a list row copies
 * its CEP to the field, and leaving the field with a typed CEP replaces the list with that single
 * lookup. OK writes the CEP through a stored procedure and closes with 1; cancelling closes with
 * 2.
 */
#include "registries/enderecos/frmCadastraCEP.h"
#include "registries/enderecos/ConsultaCEP.h"
#include "registries/enderecos/Enderecos.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/RotuloNegrito.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

// The national postal service's CEP search page.
static const QString kPaginaBuscaCEP = QStringLiteral("https://buscacepinter.correios.com.br/app/endereco/index.php");

TfrmCadastraCEP::TfrmCadastraCEP(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmCadastraCEP"));
    setWindowTitle(QStringLiteral("Cadastro de CEP"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(ui::RotuloNegrito(this, QStringLiteral("Cadastro de CEP"), 4));
    v->addWidget(new QLabel(QStringLiteral("É necessário cadastrar o CEP do logradouro:"), this));
    lblLogradouro = ui::RotuloNegrito(this);
    lblBairro = ui::RotuloNegrito(this);
    lblCidade = ui::RotuloNegrito(this);
    v->addWidget(lblLogradouro);
    v->addWidget(lblBairro);
    v->addWidget(lblCidade);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Digite o CEP correto ou selecione na lista abaixo:"), this));
    edtCEP = new QLineEdit(this);
    edtCEP->setObjectName(QStringLiteral("edtCEP"));
    // Five digits, a fixed hyphen and three digits; the underscore marks an untyped position, and
    // TextoCEP depends on that choice.
    edtCEP->setInputMask(QStringLiteral("99999-999;_"));
    linha->addWidget(edtCEP);
    v->addLayout(linha);
    lsvEnderecos = ui::ListaSomenteLeitura(this, "lsvEnderecos",
                                           {QStringLiteral("UF"), QStringLiteral("Cidade"), QStringLiteral("Bairro"),
                                            QStringLiteral("Logradouro"), QStringLiteral("Complemento"), QStringLiteral("CEP")});
    v->addWidget(lsvEnderecos, 1);
    auto *link1 = new QLabel(QStringLiteral("<a href=\"#\">Caso a lista acima esteja vazia clique AQUI ou acesse:</a>"), this);
    auto *link2 = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(kPaginaBuscaCEP), this);
    v->addWidget(link1);
    v->addWidget(link2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    resize(760, 460);

    connect(edtCEP, &QLineEdit::editingFinished, this, &TfrmCadastraCEP::edtCEPExit);
    connect(lsvEnderecos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual) { lsvEnderecosSelectItem(atual); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmCadastraCEP::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadastraCEP::btnCancelarClick);
    connect(link1, &QLabel::linkActivated, this, [this] { Label4Click(); });
    connect(link2, &QLabel::linkActivated, this, [this] { Label4Click(); });
}

// Reads displayText because text() drops the untyped positions of a mask. With just 01310 typed
// the display is "01310-___" and the result "01310-   ", so the length stays 9 and a gap can be
// found by looking for a blank.
QString TfrmCadastraCEP::TextoCEP() const { return edtCEP->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')); }

void TfrmCadastraCEP::MontaQry()
{
    db::Query q;
    q.setSQL(QStringLiteral("select nmLogradouro, idBairro, nmBairro, nmCidade, sgEstado from vwEndereco where idLogradouro = :id"));
    q.bind(QStringLiteral("id"), idLogradouro);
    q.open();
    // An unknown street leaves the labels and the stored names as they were, empty on a first
    // showing.
    if (q.isEmpty())
        return;
    nmLogradouro = q.fieldByName(QStringLiteral("nmLogradouro")).asString().trimmed();
    idBairro = q.fieldByName(QStringLiteral("idBairro")).asInteger();
    nmCidade = q.fieldByName(QStringLiteral("nmCidade")).asString().trimmed();
    sgEstado = q.fieldByName(QStringLiteral("sgEstado")).asString().trimmed();
    lblLogradouro->setText(nmLogradouro);
    lblBairro->setText(q.fieldByName(QStringLiteral("nmBairro")).asString().trimmed());
    lblCidade->setText(q.fieldByName(QStringLiteral("nmCidade")).asString() + QStringLiteral(" - ") + sgEstado);
}

static void adicionaLinha(QTreeWidget *lsv, const TEndereco &e)
{
    // The tree given to the constructor owns the item. The order must match the headings, and the
    // CEP must stay at index 5, where lsvEnderecosSelectItem reads it.
    new QTreeWidgetItem(lsv, QStringList{e.UF, e.Cidade, e.Bairro, e.Logradouro, e.Complemento, e.CEP});
}

void TfrmCadastraCEP::FormShow()
{
    TfrmSimples::FormShow();
    edtCEP->setFocus();
    // Must precede the search below, which uses the nmLogradouro, nmCidade and sgEstado filled
    // here.
    MontaQry();
    QStringList erros;
    const QVector<TEndereco> lista = TConsultaCEP::BuscaEnderecos(TConsultaCEP::URLBase(Local->Ini.get(), Local->nmSistema),
                                                                  nmLogradouro, nmCidade, sgEstado, erros);
    lsvEnderecos->clear();
    for (const TEndereco &e : lista)
        adicionaLinha(lsvEnderecos, e);
    // The dialog stays usable: the user can still type the CEP.
    if (!erros.isEmpty())
        Local->MSG_OK(erros.join(QLatin1Char('\r')));
}

void TfrmCadastraCEP::edtCEPExit()
{
    const QString cep = TextoCEP();
    // Leaving the field untouched keeps the proposals found by FormShow; without this test the
    // list would be cleared and an empty CEP looked up.
    if (cep == TEnderecos::MascaraCEPVazia)
        return;
    // Cleared before the lookup, so a CEP that is not found leaves an empty list, and btnOKClick
    // then refuses it.
    lsvEnderecos->clear();
    TEndereco e;
    const TConsultaCEP::Resultado r = TConsultaCEP::GetCEPXML(TConsultaCEP::URLBase(Local->Ini.get(), Local->nmSistema), cep, e);
    if (r.ok())
        adicionaLinha(lsvEnderecos, e);
    else
        Local->MSG_OK(r.mensagem, r.status == TConsultaCEP::Status::Falha);
}

void TfrmCadastraCEP::lsvEnderecosSelectItem(QTreeWidgetItem *item)
{
    // The current item can become null, for instance when the list is cleared; the CEP already in
    // the field is then kept.
    if (item)
        edtCEP->setText(item->text(5));
}

void TfrmCadastraCEP::btnOKClick()
{
    // A blank means an incomplete CEP, as in "01310-   ". An empty list is refused too, even when
    // eight digits were typed.
    if (TextoCEP().contains(QLatin1Char(' ')) || lsvEnderecos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Digite um CEP válido!"));
        return;
    }
    AlteraLogradouro();
}

// Sends the name and neighbourhood back as MontaQry loaded them, so the CEP is the value the user
// supplies here, and the street is written as not homologated.
void TfrmCadastraCEP::AlteraLogradouro()
{
    db::StoredProc sp(QStringLiteral("SPUtbgLogradouro2"));
    sp.addParam(QStringLiteral("idLogradouro"), db::ParamDir::In, idLogradouro);
    sp.addParam(QStringLiteral("nmLogradouro"), db::ParamDir::In, nmLogradouro);
    sp.addParam(QStringLiteral("cdCEP"), db::ParamDir::In, TextoCEP());
    // A neighbourhood id of 0 means none was loaded and goes to the procedure as null instead of
    // as a key.
    sp.addParam(QStringLiteral("idBairro"), db::ParamDir::In, idBairro > 0 ? QVariant(idBairro) : QVariant());
    sp.addParam(QStringLiteral("flHomologado"), db::ParamDir::In, false);
    sp.addParam(QStringLiteral("nmLoginConectado"), db::ParamDir::In, Local->nmLogin);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::InOut);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível gravar o CEP do logradouro."));
    try {
        sp.execProc();
    } catch (const db::ProcedimentoRecusado &e) {
        // A refusal by the procedure is shown and the dialog stays open for another CEP; other
        // database errors are not caught here.
        Local->MSG_OK(e.message(), true);
        return;
    }
    Fecha(1);
}

void TfrmCadastraCEP::btnCancelarClick() { Fecha(2); }

void TfrmCadastraCEP::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        // Zeroing the key marks Escape as handled, since Key is passed by reference to the caller.
        Key = 0;
        btnCancelarClick();
    }
}

void TfrmCadastraCEP::Label4Click() { QDesktopServices::openUrl(QUrl(kPaginaBuscaCEP)); }
