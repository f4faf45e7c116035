#pragma once
#include "core/frmBase.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The login and main-window pictures per company (segImagemSistemas).
class ImagensDosSistemas {
public:
    struct Linha {
        int idImagem = 0;
        QString empresa, inicio, fim, cor;   // cor: "Preta" or "Branca"
    };
    static QStringList Empresas();            // "-- TODAS AS EMPRESAS --" first, then the trade names
    static QList<Linha> Lista();
    // First and last day of the month of a date.
    static QPair<QDate, QDate> PeriodoProposto(const QDate &servidor);
    // Checks in order and stores; false with the message shown when something is missing or fails.
    static bool Inclui(const QString &imagemLogin, const QString &imagemPrincipal, const QString &de, const QString &ate,
                       bool labelsPretas, const QString &empresa);
    static void Exclui(int idImagem);
};

// "Cadastro de Imagens dos Sistemas".
class TfrmCadImagemSistemas : public TfrmSimplesBase {
    Q_OBJECT
public:
    explicit TfrmCadImagemSistemas(QWidget *parent = nullptr);
    QLineEdit *edtImagemLogin, *edtImagemPrincipal, *edtDe, *edtAte;
    QComboBox *cmbEmpresa;
    QCheckBox *chkBlacl;
    QPushButton *btnIncluir, *btnExcluir;
    QTreeWidget *lsvImagens;
    QString CaminhoLogin, CaminhoPrincipal;

    void MontaEmpresas();
    void MontaImagens();
    void btnIncluirClick();
    void btnExcluirClick();

protected:
    void showEvent(QShowEvent *e) override;
};
