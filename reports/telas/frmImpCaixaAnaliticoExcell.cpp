/*
 * Exports the settled invoices of a period to a spreadsheet instead of previewing a report. The
 * branch combo follows the administrative one, and both are limited to the branches the user sees.
 * The click checks the period, asks for a file, runs one query, fills a sheet in memory, saves it
 * and tries to open it.
 */
#include "reports/telas/frmImpCaixaAnaliticoExcell.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/CaixaDiario.h"
#include "reports/cash/SecoesCaixa.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaAnaliticoExcell);

TfrmImpCaixaAnaliticoExcell::TfrmImpCaixaAnaliticoExcell(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaAnaliticoExcell"), QStringLiteral("Cx. Analít. Diário"), QSize(460, 330));
    raiz->addWidget(caixa::CaixaDoPeriodo(QStringLiteral("Data de Pagamento da Fatura"), Periodo));
    // Valid only after CaixaDoPeriodo above, which receives Periodo and sets up its edits.
    EdtDtIni = Periodo.ini;
    EdtDtFim = Periodo.fim;
    cbFilialAdm = caixa::ComboComRotulo(raiz, "cbFilialAdm", QStringLiteral("Somente Faturas baixadas na Filial Administrativa:"));
    cbFilial = caixa::ComboComRotulo(raiz, "cbFilial", QStringLiteral("Somente Faturas baixadas na Filial:"));
    auto *tipos = new QHBoxLayout;
    RdbMensalidadesECartoes = new QRadioButton(QStringLiteral("Mensalidades e Cartões"));
    RdbSomenteMensalidades = new QRadioButton(QStringLiteral("Somente Mensalidades"));
    RdbSomenteCartoes = new QRadioButton(QStringLiteral("Somente Cartões"));
    // The three buttons share a parent, which makes them exclusive without a button group, so one
    // is checked from the start.
    RdbSomenteMensalidades->setChecked(true);
    tipos->addWidget(RdbMensalidadesECartoes);
    tipos->addWidget(RdbSomenteMensalidades);
    tipos->addWidget(RdbSomenteCartoes);
    raiz->addLayout(tipos);
    btnExcell = new QPushButton(QStringLiteral("Enviar para Excell"));
    btnExcell->setObjectName(QStringLiteral("btnExcell"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnExcell);
    raiz->addLayout(rodape);
    connect(cbFilialAdm, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(btnExcell, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcellClick(); }); });
    // Held in a member so the dialog can be replaced by another way of choosing. An empty result
    // means cancelled.
    EscolheArquivo = [this](const QString &proposto) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Planilha"), proposto, QStringLiteral("Excel (*.xlsx)"));
    };
}

void TfrmImpCaixaAnaliticoExcell::FormShow()
{
    TfrmSimples::FormShow();
    Periodo.Inicia(Local->DataServidor().date());
    // Goes first because MontaFiliais reads the choice in this combo.
    MontaFiliaisAdm();
    MontaFiliais();
}

void TfrmImpCaixaAnaliticoExcell::MontaFiliaisAdm()
{
    caixa::PreencheFiliaisAdm(cbFilialAdm, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"),
                              caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario));
}

void TfrmImpCaixaAnaliticoExcell::MontaFiliais()
{
    caixa::PreencheFiliais(cbFilial, caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario), ui::CbbChaveEscolhida(cbFilialAdm));
}

void TfrmImpCaixaAnaliticoExcell::btnExcellClick()
{
    caixa::FiltroDiario f;
    if (!Periodo.Confere())
        return;
    f.inicio = QDate::fromString(EdtDtIni->text(), QStringLiteral("dd/MM/yyyy"));
    f.fim = QDate::fromString(EdtDtFim->text(), QStringLiteral("dd/MM/yyyy"));
    // Asked before the query and the waiting notice, so cancelling costs nothing. The proposed
    // name carries only the start date, as in CaixaDiario_0503 plus the year for the 5th of March.
    QString arquivo = EscolheArquivo(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                         .filePath(QStringLiteral("CaixaDiario_%1.xlsx").arg(f.inicio.toString(QStringLiteral("ddMMyyyy")))));
    if (arquivo.isEmpty())
        return;
    // "caixa.XLSX" is kept, "caixa" becomes "caixa.xlsx" and "caixa.xls" becomes "caixa.xls.xlsx".
    if (!arquivo.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    caixa::Carregando espera(QStringLiteral("Gerando visualização...\nAguarde..."));
    f.idFilialAdm = ui::CbbChaveEscolhida(cbFilialAdm);
    f.idFilial = ui::CbbChaveEscolhida(cbFilial);
    // 0 is both kinds, 2 only cards, and whatever remains is 1, only monthly fees, which is also
    // the initial choice.
    f.escolha = RdbMensalidadesECartoes->isChecked() ? 0 : RdbSomenteCartoes->isChecked() ? 2 : 1;
    f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
    db::Query detalhe;
    caixa::ConsultaDiario(f).abre(detalhe);
    office::PastaDeTrabalho pasta;
    caixa::MontaPlanilhaDiaria(*pasta.adicionaPlanilha(QStringLiteral("Caixa Diário - Analítico")), detalhe, Local->Nome,
                               Local->DataServidor().date());
    QString erro;
    // A failed save returns before UltimoArquivo is set, so that member names only files that were
    // written. It is set before the opening is tried and so does not depend on it.
    if (!pasta.salvar(arquivo, &erro)) {
        Local->MSG_OK(QStringLiteral("Não foi possível gravar a planilha: ") + erro, true);
        return;
    }
    UltimoArquivo = arquivo;
    // Without a spreadsheet program to open it, the user is told where it is.
    if (!office::abrirNoProgramaPadrao(arquivo))
        Local->MSG_OK(QStringLiteral("Planilha gravada em: ") + QDir::toNativeSeparators(arquivo));
}
