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

namespace {

QLabel *RotuloDaAutenticacao(QWidget *pai, const QString &nome, const QString &texto = QString())
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

} // namespace

TfrmAutenticacao::TfrmAutenticacao(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmAutenticacao"), QStringLiteral("Autenticação"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto *topo = new QHBoxLayout;
    auto *icone = new QLabel(this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    topo->addWidget(icone, 0, Qt::AlignTop);
    auto *msgs = new QVBoxLayout;
    LblMsg1 = RotuloDaAutenticacao(this, QStringLiteral("LblMsg1"), QStringLiteral("O Pagamento foi registrado!"));
    LblMsg2 = RotuloDaAutenticacao(this, QStringLiteral("LblMsg2"), QStringLiteral("Primeira Autenticação"));
    QFont negrito = LblMsg1->font();
    negrito.setBold(true);
    LblMsg1->setFont(negrito);
    LblMsg2->setFont(negrito);
    msgs->addWidget(LblMsg1);
    msgs->addWidget(LblMsg2);
    auto *g = new QGridLayout;
    lblReferencia = RotuloDaAutenticacao(this, QStringLiteral("lblReferencia"));
    lblValor = RotuloDaAutenticacao(this, QStringLiteral("lblValor"));
    lblVencimento = RotuloDaAutenticacao(this, QStringLiteral("lblVencimento"));
    lblValorPago = RotuloDaAutenticacao(this, QStringLiteral("lblValorPago"));
    g->addWidget(new QLabel(QStringLiteral("REFERÊNCIA:"), this), 0, 0);
    g->addWidget(lblReferencia, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("VALOR:"), this), 0, 2);
    g->addWidget(lblValor, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("VENCIMENTO:"), this), 1, 0);
    g->addWidget(lblVencimento, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("VALOR PAGO:"), this), 1, 2);
    g->addWidget(lblValorPago, 1, 3);
    msgs->addLayout(g);
    LblMsg3 = RotuloDaAutenticacao(this, QStringLiteral("LblMsg3"),
                         QStringLiteral("Insira o documento correspondente e clique em \"Autenticar\"."));
    LblMsg4 = RotuloDaAutenticacao(this, QStringLiteral("LblMsg4"), QStringLiteral("Para imprimir um recibo, clique no botão \"Recibo\"."));
    msgs->addWidget(LblMsg3);
    msgs->addWidget(LblMsg4);
    topo->addLayout(msgs, 1);
    v->addLayout(topo);

    auto *porta = new QHBoxLayout;
    porta->addWidget(new QLabel(QStringLiteral("Porta:"), this));
    EdtPorta = new QLineEdit(this);
    EdtPorta->setObjectName(QStringLiteral("EdtPorta"));
    porta->addWidget(EdtPorta, 1);
    chbPorta = new QCheckBox(QStringLiteral("Alterar porta"), this);
    chbPorta->setObjectName(QStringLiteral("chbPorta"));
    porta->addWidget(chbPorta);
    v->addLayout(porta);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Autenticar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnRecibo = new QPushButton(QStringLiteral("Imprime &Recibo"), this);
    BtnRecibo->setObjectName(QStringLiteral("BtnRecibo"));
    BtnOK->setAutoDefault(false);
    BtnRecibo->setAutoDefault(false);
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnRecibo);
    v->addLayout(botoes);

    connect(BtnOK, &QPushButton::clicked, this, [this] { Fecha(1); });
    connect(BtnRecibo, &QPushButton::clicked, this, [this] { BtnReciboClick(); });
    connect(chbPorta, &QCheckBox::clicked, this, [this] { chbPortaClick(); });
    chbPortaClick();
}

TfrmAutenticacao::~TfrmAutenticacao() = default;

void TfrmAutenticacao::FormShow()
{
    TfrmSimples::FormShow();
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
    qryServicos->setSQL(QStringLiteral("select S.dsServico from cntServicoFatura SF join cntServico S on S.idServico = SF.idServico"
                                       " where SF.idFatura = :f order by S.flUnico desc, SF.idServico"));
    qryServicos->bind(QStringLiteral("f"), rcIdFatura);
    qryServicos->open();
}

cashdesk::DadosDoRecibo TfrmAutenticacao::DadosDoRecibo() const
{
    cashdesk::DadosDoRecibo d;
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
        TAvisos::Programa().Erro(QString::fromUtf8(cashdesk::kErroDeImpressao));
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
    QPointer<TfrmAutenticacao> dlg = new TfrmAutenticacao(dono);
    try {
        const QString valor = TextoDoValor(dados.vlFatura);
        const QString vencimento = dados.dtVencimento.toString(QStringLiteral("dd/MM/yyyy"));
        dlg->lblReferencia->setText(dados.cdReferencia.trimmed());
        dlg->lblValor->setText(valor);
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
        dlg->MontaServicos();
        // First authentication; the second only after the first was printed.
        if (dlg->exec() == 1 && dlg) {
            ImprimeAutenticacao(dlg->EdtPorta->text(), linha);
            GravaPortaDeImpressao(ConfiguracaoDoPrograma(), dlg->EdtPorta->text());
            dlg->LblMsg1->setText(QStringLiteral("Segunda Autenticação"));
            dlg->LblMsg2->clear();
            dlg->BtnRecibo->setEnabled(false);
            if (dlg->exec() == 1 && dlg) {
                ImprimeAutenticacao(dlg->EdtPorta->text(), linha);
                GravaPortaDeImpressao(ConfiguracaoDoPrograma(), dlg->EdtPorta->text());
            }
        }
    } catch (const std::exception &) {
        TAvisos::Programa().Erro(QString::fromUtf8(cashdesk::kErroDeImpressao));
    }
    delete dlg.data();
    return linha;
}

} // namespace cashdesk
