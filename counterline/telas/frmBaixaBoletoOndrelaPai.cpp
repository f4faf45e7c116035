/*
 * Settles a boleto by hand in two steps shared by both screens. Localiza searches and keeps the
 * result in idBoleto and processado, showing its data in read-only fields; btnBaixarBoletoClick
 * then checks the payment fields, asks for confirmation and records the payment for that idBoleto.
 * Limpa drops the held boleto, so each settlement needs a new search. The m_itau flag, fixed by
 * the derived class's constructor, picks the texts and names and goes along with both the search
 * and the settlement call.
 */
#include "counterline/telas/frmBaixaBoletoOndrelaPai.h"

#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"
#include "counterline/boletos/BoletoOndrela.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmBaixaBoletosOndrela);
QV_REGISTRA_TELA(TfrmBaixaManualBoletoItauTavoroNegocio);

// The derived constructors call AplicaMetadados after this body has finished, so the widgets it is
// to find must be created here and not later.
TfrmBaixaBoletoOndrelaPai::TfrmBaixaBoletoOndrelaPai(bool itau, QWidget *parent) : TfrmSimples(parent), m_itau(itau)
{
    QVBoxLayout *v = IniciaDialogo(itau ? QStringLiteral("frmBaixaManualBoletoItauTavoroNegocio")
                                        : QStringLiteral("frmBaixaBoletosOndrela"),
                                   itau ? QStringLiteral("Baixa Manual de Boletos - ITAÚ") : QStringLiteral("Baixa de Boletos"),
                                   QSize(620, 420));
    auto *titulo = new QLabel(QStringLiteral("Baixa de Boletos da Tavoro Negócio"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    v->addWidget(titulo);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Localizar por:"), this));
    cbbLocalizarPor = Nomeado<QComboBox>(this, "cbbLocalizarPor");
    // The order matters: Localiza takes index 0 as a search by nosso número and any other index as
    // a search by document number.
    cbbLocalizarPor->addItems({QStringLiteral("Nosso Número (Sem o DV)"), QStringLiteral("Nº do Documento")});
    h->addWidget(cbbLocalizarPor);
    edtTextoLocaliza = Nomeado<QLineEdit>(this, itau ? "edtPesquisa" : "edtTextoLocaliza");
    h->addWidget(edtTextoLocaliza, 1);
    btnLocalizar = Nomeado<QPushButton>(this, "btnLocalizar", itau ? QStringLiteral("...") : QStringLiteral("Localizar"));
    h->addWidget(btnLocalizar);
    v->addLayout(h);
    auto *gb = new QGroupBox(QStringLiteral("Informações do boleto:"), this);
    auto *fb = new QFormLayout(gb);
    // These fields only display the boleto found. They are read-only so that what is on screen
    // stays what the search returned, since the settlement uses idBoleto and not their text.
    auto so = [gb](const char *nome) {
        auto *e = Nomeado<QLineEdit>(gb, nome);
        e->setReadOnly(true);
        return e;
    };
    edtNnDocumento = so("edtNnDocumento");
    edtDsNossoNumero = so("edtDsNossoNumero");
    edtDtEmissao = so("edtDtEmissao");
    edtFilialAdm = so("edtFilialAdm");
    edtFilial = so("edtFilial");
    edtVlDocumento = so("edtVlDocumento");
    fb->addRow(QStringLiteral("Nº documento"), edtNnDocumento);
    fb->addRow(QStringLiteral("Nosso Número"), edtDsNossoNumero);
    fb->addRow(QStringLiteral("Dt. Emissão"), edtDtEmissao);
    fb->addRow(QStringLiteral("Filial Administrativa da Geração"), edtFilialAdm);
    fb->addRow(QStringLiteral("Filial da Geração"), edtFilial);
    fb->addRow(QStringLiteral("Valor"), edtVlDocumento);
    v->addWidget(gb);
    auto *gp = new QGroupBox(QStringLiteral("Informações para a baixa:"), this);
    auto *fp = new QFormLayout(gp);
    edtDtPago = Nomeado<QLineEdit>(gp, "edtDtPago");
    // The underscore is the mask's blank character, which text() leaves out while keeping the
    // slashes: an untouched field reads "//", not an empty string.
    edtDtPago->setInputMask(QStringLiteral("99/99/9999;_"));
    edtVlPago = Nomeado<TFloatEdt>(gp, "edtVlPago");
    edtDtCredito = Nomeado<QLineEdit>(gp, "edtDtCredito");
    edtDtCredito->setInputMask(QStringLiteral("99/99/9999;_"));
    fp->addRow(QStringLiteral("Data do Pagamento:"), edtDtPago);
    fp->addRow(QStringLiteral("Valor Pago:"), edtVlPago);
    fp->addRow(QStringLiteral("Data do Crédito:"), edtDtCredito);
    v->addWidget(gp);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnBaixarBoleto"), QStringLiteral("Baixar Boleto"), 0, &btnBaixarBoleto,
                                      [this] { ExecutaAcao([this] { btnBaixarBoletoClick(); }); }}}));
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Localiza(); }); });
}

void TfrmBaixaBoletoOndrelaPai::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // Enter in the Bradesco screen's search text searches.
    if (!m_itau && (Key == Qt::Key_Return || Key == Qt::Key_Enter) && edtTextoLocaliza->hasFocus()) {
        // Key is a reference, so the caller sees 0 instead of Enter, and the return keeps the base
        // class from also acting on it. Both the main and the keypad Enter count. In the Itaú
        // screen the key goes on to the base class.
        Key = 0;
        ExecutaAcao([this] { Localiza(); });
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}

void TfrmBaixaBoletoOndrelaPai::Limpa()
{
    for (QLineEdit *e : {edtTextoLocaliza, edtNnDocumento, edtDsNossoNumero, edtDtEmissao, edtFilialAdm, edtFilial,
                         edtVlDocumento, edtDtPago})
        e->clear();
    edtVlPago->setValor(0);
    // With idBoleto back at 0 the settle button refuses to go on until another search succeeds, so
    // pressing it again after a settlement cannot repeat it.
    idBoleto = 0;
    processado = false;
}

void TfrmBaixaBoletoOndrelaPai::Localiza()
{
    if (edtTextoLocaliza->text().trimmed().isEmpty()) {
        Local->MSG_OK(m_itau ? QStringLiteral("Digite a Informação a ser Pesquisada.")
                             : QStringLiteral("Digite a informação a ser pesquisada."));
        edtTextoLocaliza->setFocus();
        return;
    }
    db::Query q;
    ondrela::LocalizaBoletoManual(q, m_itau, cbbLocalizarPor->currentIndex() == 0, edtTextoLocaliza->text());
    // A failed search also discards the boleto held from an earlier one; otherwise the button
    // could settle a boleto other than the one just looked for.
    if (q.isEmpty()) {
        Local->MSG_OK(QStringLiteral("O boleto não foi encontrado."));
        Limpa();
        edtTextoLocaliza->setFocus();
        return;
    }
    // Only the first row is used, even if the search returns several.
    q.first();
    idBoleto = q.fieldByName(QStringLiteral("idBoleto")).asInteger();
    // A filled dtProcessamento marks a boleto whose payment is already registered. It is still
    // shown here; the refusal comes in btnBaixarBoletoClick.
    processado = !q.fieldByName(QStringLiteral("dtProcessamento")).isNull();
    edtNnDocumento->setText(q.fieldByName(QStringLiteral("nnDocumento")).asString().trimmed());
    edtDsNossoNumero->setText(q.fieldByName(QStringLiteral("dsNossoNumero")).asString().trimmed());
    edtDtEmissao->setText(q.fieldByName(QStringLiteral("dtEmissao")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtFilialAdm->setText(q.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed());
    edtFilial->setText(q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed());
    edtVlDocumento->setText(util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlDocumento")).value()).formatado());
    edtDtPago->setFocus();
}

void TfrmBaixaBoletoOndrelaPai::btnBaixarBoletoClick()
{
    if (idBoleto == 0) {
        Local->MSG_OK(QStringLiteral("Localize o boleto a ser baixado."), true);
        edtTextoLocaliza->setFocus();
        return;
    }
    // fromString rejects incomplete dates as well as impossible ones, such as 31/02/2024, so the
    // payment date is mandatory.
    const QDate pago = QDate::fromString(edtDtPago->text(), QStringLiteral("dd/MM/yyyy"));
    if (!pago.isValid()) {
        Local->MSG_OK(QStringLiteral("A data de Pagamento digitada é inválida."), true);
        edtDtPago->setFocus();
        return;
    }
    // The credit date is optional. An untouched field reads "//", which leaves no digits, and
    // credito stays a null QVariant. With "05/03/2024" the digits are "05032024", so the date is
    // parsed; "05//" still has digits and is refused as invalid instead of being taken as blank.
    QString digitos = edtDtCredito->text();
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    QVariant credito;
    if (!digitos.isEmpty()) {
        const QDate c = QDate::fromString(edtDtCredito->text(), QStringLiteral("dd/MM/yyyy"));
        if (!c.isValid()) {
            Local->MSG_OK(QStringLiteral("A data de Crédito digitada é inválida."), true);
            edtDtCredito->setFocus();
            return;
        }
        credito = QDateTime(c, QTime(0, 0));
    }
    if (edtVlPago->Valor() <= 0) {
        Local->MSG_OK(QStringLiteral("O valor pago deve ser maior que zero."), true);
        edtVlPago->setFocus();
        return;
    }
    // This flag dates from the last search, not from the moment of the click.
    if (processado) {
        Local->MSG_OK(QStringLiteral("Este boleto já teve o seu pagamento registrado!"), true);
        edtTextoLocaliza->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente baixar este boleto?")) != mrYes)
        return;
    // Both dates go in at midnight. Limpa comes after the call, so an exception raised in it would
    // leave idBoleto and the typed data in place.
    ondrela::BaixaBoletoManual(m_itau, idBoleto, QDateTime(pago, QTime(0, 0)), credito, edtVlPago->Valor());
    Local->MSG_OK(QStringLiteral("Boleto baixado com sucesso!"));
    Limpa();
}
