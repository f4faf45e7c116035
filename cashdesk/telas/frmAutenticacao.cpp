/*
 * Shows the authentication dialog for a settled invoice and returns the authentication line built
 * for it. AutenticaPagamento builds that line, fills the labels and the rc fields, opens the
 * company and service queries and hands the dialog to AutenticaDuasVezes. The receipt button works
 * from the same stored data, which DadosDoRecibo gathers from the rc fields and the two queries.
 * The fields therefore have to be set before the dialog is shown, and rcIdFatura before
 * MontaServicos. A std::exception while printing becomes a message about the port and does not
 * reach the caller.
 */
#include "cashdesk/telas/frmAutenticacao.h"

#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/db/Query.h"
#include "core/ui/Avisos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmAutenticacao::TfrmAutenticacao(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmAutenticacao"), QStringLiteral("Autenticação"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    Pecas = cashdesk::MontaAutenticacao(this, v, QStringLiteral("O Pagamento foi registrado!"),
                                        {{QStringLiteral("REFERÊNCIA:"), QStringLiteral("lblReferencia"), &lblReferencia},
                                         {QStringLiteral("VALOR:"), QStringLiteral("lblValor"), &lblValor},
                                         {QStringLiteral("VENCIMENTO:"), QStringLiteral("lblVencimento"), &lblVencimento},
                                         {QStringLiteral("VALOR PAGO:"), QStringLiteral("lblValorPago"), &lblValorPago}},
                                        2, QStringLiteral("Porta:"));
    LblMsg1 = Pecas.LblMsg1, LblMsg2 = Pecas.LblMsg2, LblMsg3 = Pecas.LblMsg3, LblMsg4 = Pecas.LblMsg4;
    EdtPorta = Pecas.EdtPorta, BtnOK = Pecas.BtnOK, BtnRecibo = Pecas.BtnRecibo;
    chbPorta = new QCheckBox(QStringLiteral("Alterar porta"), this);
    chbPorta->setObjectName(QStringLiteral("chbPorta"));
    Pecas.linhaDaPorta->addWidget(chbPorta);

    // BtnOK gets no handler here; it travels inside Pecas to AutenticaDuasVezes.
    connect(BtnRecibo, &QPushButton::clicked, this, [this] { BtnReciboClick(); });
    connect(chbPorta, &QCheckBox::clicked, this, [this] { chbPortaClick(); });
    // Creating the checkbox emits no clicked signal, so this call puts the port field into its
    // locked state from the start.
    chbPortaClick();
}

TfrmAutenticacao::~TfrmAutenticacao() = default;

void TfrmAutenticacao::FormShow()
{
    TfrmSimples::FormShow();
    // The configured port is read again whenever the dialog is shown and replaces what the field
    // held.
    EdtPorta->setText(cashdesk::LePortaDeImpressao(ConfiguracaoDoPrograma()));
    BtnOK->setFocus();
}

void TfrmAutenticacao::chbPortaClick()
{
    // Locked, the port wears the form's colour; unlocked, the colour of an edit.
    const bool livre = chbPorta->isChecked();
    EdtPorta->setReadOnly(!livre);
    QPalette p = EdtPorta->palette();
    p.setColor(QPalette::Base, livre ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    EdtPorta->setPalette(p);
}

void TfrmAutenticacao::MontaEmpresa(int idFilial)
{
    qryEmpresa = std::make_unique<db::Query>();
    // The left join keeps a branch that has no address, and coalesce turns its missing columns
    // into empty text.
    qryEmpresa->setSQL(QStringLiteral(
        "select coalesce(E.nmRazaoSocial, '') as nmRazaoSocial, coalesce(L.nmLogradouro, '') as nmLogradouro,"
        " coalesce(L.nmCidade, '') as nmCidade, coalesce(L.sgEstado, '') as sgEstado,"
        " coalesce(F.nnEndereco, '') as nnEndereco, coalesce(F.cdTelefones, '') as cdTelefones"
        " from tbgFilial F join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
        " left join vwEndereco L on L.idLogradouro = F.idLogradouro"
        " where not E.flDesativado and F.idFilial = :f"));
    qryEmpresa->bind(QStringLiteral("f"), idFilial);
    qryEmpresa->open();
}

void TfrmAutenticacao::MontaServicos()
{
    qryServicos = std::make_unique<db::Query>();
    // Rows with flUnico set come first, then the order follows the service id, so the receipt's
    // list is stable.
    qryServicos->setSQL(QStringLiteral("select S.dsServico from cntServicoFatura SF join cntServico S on S.idServico = SF.idServico"
                                       " where SF.idFatura = :f order by S.flUnico desc, SF.idServico"));
    qryServicos->bind(QStringLiteral("f"), rcIdFatura);
    qryServicos->open();
}

cashdesk::DadosDoRecibo TfrmAutenticacao::DadosDoRecibo() const
{
    cashdesk::DadosDoRecibo d;
    // Without a query or a row the company fields stay empty and the receipt data is still
    // returned.
    if (qryEmpresa && !qryEmpresa->isEmpty()) {
        qryEmpresa->first();
        auto campo = [this](const char *nome) { return qryEmpresa->fieldByName(QLatin1String(nome)).asString(); };
        d.nmRazaoSocial = campo("nmRazaoSocial");
        d.nmLogradouro = campo("nmLogradouro");
        d.nnEndereco = campo("nnEndereco");
        d.nmCidade = campo("nmCidade");
        d.sgEstado = campo("sgEstado");
        d.cdTelefones = campo("cdTelefones");
    }
    // The loop starts with first(), so pressing the receipt button again after a failed print
    // lists the services from the beginning.
    if (qryServicos)
        for (qryServicos->first(); !qryServicos->eof(); qryServicos->next())
            d.servicos << qryServicos->fieldByName(QStringLiteral("dsServico")).asString();
    d.rcContrato = rcContrato;
    d.rcNome = rcNome;
    d.rcValor = rcValor;
    d.rcRef = rcRef;
    d.rcVenc = rcVenc;
    d.rcData = rcData;
    d.rcHora = rcHora;
    d.rcUsuario = rcUsuario;
    d.rcAutenticacao = rcAutenticacao;
    d.rcLoteamento = rcLoteamento;
    return d;
}

void TfrmAutenticacao::BtnReciboClick()
{
    try {
        cashdesk::ImprimeRecibo(EdtPorta->text(), DadosDoRecibo());
    } catch (const std::exception &) {
        // The early return leaves the receipt button enabled, so the cashier can correct the port
        // and try again.
        TAvisos::Programa().Erro(cashdesk::ErroDeImpressaoNaPorta(EdtPorta->text()));
        return;
    }
    BtnRecibo->setEnabled(false);
    BtnOK->setFocus();
}

namespace cashdesk {

QString AutenticaPagamento(QWidget *dono, const TSessaoUsuario &sessao, const DadosDaAutenticacao &dados)
{
    const QString login = sessao.nmLogin.toUpper();
    const QString linha = LinhaDeAutenticacao(dados.campos, login);
    // The dialog is a child of dono and can be destroyed with it while its events run; QPointer
    // then turns null instead of dangling.
    QPointer<TfrmAutenticacao> dlg = new TfrmAutenticacao(dono);
    try {
        const QString valor = TextoDoValor(dados.vlFatura);
        const QString vencimento = dados.dtVencimento.toString(QStringLiteral("dd/MM/yyyy"));
        dlg->lblReferencia->setText(dados.cdReferencia.trimmed());
        dlg->lblValor->setText(valor);
        // The amount paid shows the same text as the amount due, because both come from vlFatura.
        dlg->lblValorPago->setText(valor);
        dlg->lblVencimento->setText(vencimento);
        dlg->rcIdFatura = dados.idFatura;
        dlg->rcContrato = dados.rcContrato;
        dlg->rcNome = dados.rcNome;
        dlg->rcValor = valor;
        dlg->rcRef = dados.cdReferencia.trimmed();
        dlg->rcVenc = vencimento;
        dlg->rcData = dados.DataPgto.toString(QStringLiteral("dd/MM/yyyy"));
        dlg->rcHora = dados.DataPgto.toString(QStringLiteral("HH:mm"));
        dlg->rcUsuario = login;
        dlg->rcAutenticacao = linha;
        dlg->rcLoteamento = dados.rcLoteamento;
        dlg->MontaEmpresa(sessao.idFilialUsuario);
        // This query binds rcIdFatura, so it has to come after the assignment above.
        dlg->MontaServicos();
        AutenticaDuasVezes(dlg, dlg->Pecas, linha, [&dlg] { dlg->BtnRecibo->setEnabled(false); });
    } catch (const std::exception &) {
        TAvisos::Programa().Erro(dlg ? cashdesk::ErroDeImpressaoNaPorta(dlg->EdtPorta->text())
                                     : QString::fromUtf8(cashdesk::kErroDeImpressao));
    }
    // Deleting a null pointer does nothing, so this also holds when the owner has already
    // destroyed the dialog.
    delete dlg.data();
    return linha;
}

} // namespace cashdesk
