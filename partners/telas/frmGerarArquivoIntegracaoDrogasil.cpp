/*
 * Lets the user pick a company and fetches its file for the day. FormShow loads the settings and
 * fills the list from them, and btnGerarClick turns the list position back into a company of the
 * same settings. The download itself, including the moment the folder is asked for, is left to
 * GeraEBaixaArquivoDrogasil.
 */
#include "partners/telas/frmGerarArquivoIntegracaoDrogasil.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/Avisos.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGerarArquivoIntegracaoDrogasil);

TfrmGerarArquivoIntegracaoDrogasil::TfrmGerarArquivoIntegracaoDrogasil(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmGerarArquivoIntegracaoDrogasil"),
                                   QStringLiteral("Gerar Arquivo CSV - Importação Manual"), QSize(560, 130));
    SetTag(this, 109000230);
    v->addWidget(new QLabel(QStringLiteral("Empresa:"), this));
    cbbEmpresa = Nomeado<QComboBox>(this, "cbbEmpresa");
    v->addWidget(cbbEmpresa);
    auto *h = new QHBoxLayout;
    h->addStretch();
    btnGerar = Nomeado<QPushButton>(this, "btnGerar", QStringLiteral("Gerar Arquivo"));
    h->addWidget(btnGerar);
    v->addLayout(h);
    v->addStretch();
    connect(btnGerar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarClick(); }); });
    // A public function object, so a caller can replace the folder dialog with another source of
    // the path.
    EscolhePasta = [] {
        QString pasta;
        return TGeral::SelectDirectory(QStringLiteral("Selecione uma pasta para baixar os arquivos:"), QString(), pasta)
                   ? pasta
                   : QString();
    };
}

void TfrmGerarArquivoIntegracaoDrogasil::FormShow()
{
    TfrmSimples::FormShow();
    m_cfg = conveniados::ConfigDrogasil::doPrograma();
    cbbEmpresa->clear();
    // This first row shifts the companies by one: list row 3 is empresas.at(2).
    cbbEmpresa->addItem(QStringLiteral("-- SELECIONE UMA EMPRESA"));
    for (const conveniados::EmpresaDrogasil &e : std::as_const(m_cfg.empresas))
        cbbEmpresa->addItem(e.Entrada());
    cbbEmpresa->setCurrentIndex(0);
}

void TfrmGerarArquivoIntegracaoDrogasil::btnGerarClick()
{
    const int i = cbbEmpresa->currentIndex();
    // Covers the first row, a list without selection (-1) and a row beyond the loaded companies.
    if (i <= 0 || i > m_cfg.empresas.size()) {
        Local->MSG_OK(QStringLiteral("Selecione a Empresa que deseja Baixr o Arquivo"));
        cbbEmpresa->setFocus();
        return;
    }
    // The file carries the server's day taken at login.
    const QDate dia = Local->dtServidor.isValid() ? Local->dtServidor.date() : Local->DataServidor().date();
    const QString salvo = conveniados::GeraEBaixaArquivoDrogasil(m_cfg, m_cfg.empresas.at(i - 1), dia,
                                                                 TAvisos::Programa(), EscolhePasta);
    // An empty result leaves the name of the previous download in place.
    if (!salvo.isEmpty())
        ArquivoGerado = salvo;
}
