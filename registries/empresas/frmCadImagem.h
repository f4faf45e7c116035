#pragma once
#include "core/frmCad_SP2.h"

#include <QByteArray>

// Registry of the brand pictures and logos kept in the database.
class TfrmCadImagem : public TfrmCad_SP2 {
    Q_OBJECT
public:
    explicit TfrmCadImagem(QWidget *parent = nullptr);
    QLineEdit *edtMarca;
    QScrollArea *scbImagem;
    QLabel *Image1;
    QPushButton *btnImportar, *btnExportar;
    QRadioButton *rdbAjustarATela, *rdbTamanhoReal;

    QByteArray Arquivo;        // the picture shown or imported
    QString nmArquivo;         // file name of the row as loaded
    QString nmArquivoImportado;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;

    // Shows the bytes of Arquivo in the chosen display mode (nothing for an unknown kind).
    void MostraImagem();
    // Import and export of a file by name (the buttons ask for the name first).
    bool ImportaArquivo(const QString &caminho);
    bool ExportaArquivo(const QString &caminho) const;

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void btnImportarArquivoClick();
    void btnExportarArquivoClick();
};
